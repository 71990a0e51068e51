/*
 * Checks that the data and config folders follow XDG_DATA_HOME and XDG_CONFIG_HOME when these hold
 * an absolute path, and otherwise fall back to folders under the home directory. Each row sets
 * both variables to the same value for one pass of the loop.
 */
#include "common/user_folders.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Sets an environment variable for one scope (null: unset).
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : m_name(name), m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedVariable()
    {
        // A null array means the variable was unset before, an empty one that it was set to
        // nothing; each state is put back as it was.
        if (m_old.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, m_old);
    }

private:
    const char* m_name;
    QByteArray m_old;
};

} // namespace

TEST(UserFolders, FollowTheXdgVariablesWhenTheyHoldAnAbsolutePath)
{
    const QString home = QDir::homePath();
    const struct {
        const char* value;
        QString data;
        QString config;
    } cases[] = {
        {"/srv/me/data", "/srv/me/data", "/srv/me/data"},
        {"/srv/me/data/", "/srv/me/data", "/srv/me/data"},
        {nullptr, home + "/.local/share", home + "/.config"},
        {"", home + "/.local/share", home + "/.config"},
        {"relative/data", home + "/.local/share", home + "/.config"},
    };
    for (const auto& c : cases) {
        ScopedVariable data("XDG_DATA_HOME", c.value);
        ScopedVariable config("XDG_CONFIG_HOME", c.value);
        EXPECT_EQ(morvane::userDataHome(), c.data) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(morvane::userConfigHome(), c.config) << (c.value ? c.value : "(unset)");
    }
}

/*
 * Runs one command line: wraps the output device so lost writes are noticed, then answers help and
 * version requests itself or hands the remaining arguments to the matching entry of the command
 * table. The status comes from that command, except that a failed write to the output turns it
 * into Failure. The printing helpers are shared with the subcommands.
 */
#include "cli.h"

#include "common/app_info.h"
#include "cli_commands.h"

namespace morvane::cli {

namespace {

// Standard output as the commands see it: every write goes straight through, and a
// write that fails or falls short (a full disk, a closed pipe, /dev/full) is
// remembered, so a command cannot end in success with its output lost.
class CheckedOutput : public QIODevice {
public:
    // Unbuffered, so each write reaches writeData before it returns and failed() is up to date
    // once the command ends. The target is only referenced and must outlive this object.
    explicit CheckedOutput(QIODevice& target) : m_target(target) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        // After one failure nothing more is sent, so later text cannot follow a gap.
        if (m_failed)
            return -1;
        qint64 done = 0;
        while (done < size) {
            const qint64 n = m_target.write(data + done, size - done);
            // Zero counts as failure too, since a target that accepts nothing would keep this loop
            // going for ever. A short write is continued: of 10 bytes with 6 taken, the next call
            // offers the last 4.
            if (n <= 0) {
                m_failed = true;
                return -1;
            }
            done += n;
        }
        return size;
    }

private:
    QIODevice& m_target;
    bool m_failed = false;
};

int runChecked(const QStringList& args, QIODevice& out, QIODevice& err);

} // namespace

void print(QIODevice& device, const QString& text) { device.write(text.toLatin1()); }

void printLine(QIODevice& device, const QString& text) { print(device, text + QLatin1Char('\n')); }

int usageError(QIODevice& err, const Command& command, const QString& message)
{
    printLine(err, QStringLiteral("morvane %1: %2").arg(command.name, message));
    printLine(err, QStringLiteral("usage: morvane %1 %2").arg(command.name, command.usage));
    return Usage;
}

int run(const QStringList& args, QIODevice& out, QIODevice& err)
{
    CheckedOutput checked(out);
    const int status = runChecked(args, checked, err);
    // Checked after the command returns, and overrides even its Ok.
    if (checked.failed()) {
        printLine(err, QStringLiteral("Unable to write to standard output"));
        return Failure;
    }
    return status;
}

namespace {

int runChecked(const QStringList& args, QIODevice& out, QIODevice& err)
{
    if (args.isEmpty()) {
        printLine(err, QStringLiteral("morvane: no command given (try morvane --help)"));
        return Usage;
    }
    const QString& first = args.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        print(out, overviewHelp());
        return Ok;
    }
    if (first == QLatin1String("help")) {
        if (args.size() == 1) {
            print(out, overviewHelp());
            return Ok;
        }
        const Command* c = args.size() == 2 ? findCommand(args.at(1)) : nullptr;
        if (!c) {
            printLine(
                err,
                args.size() == 2
                    ? QStringLiteral("morvane: unknown command '%1' (try morvane --help)").arg(args.at(1))
                    : QStringLiteral("morvane help: one command expected"));
            return Usage;
        }
        print(out, commandHelp(*c));
        return Ok;
    }
    if (first == QLatin1String("--version")) {
        printLine(out, QStringLiteral("morvane %1").arg(kVersion));
        return Ok;
    }
    if (const Command* c = findCommand(first)) {
        const QStringList rest = args.mid(1);
        // Found anywhere after the command name, so it wins before the command parses or runs
        // anything.
        if (rest.contains(QLatin1String("--help"))) {
            print(out, commandHelp(*c));
            return Ok;
        }
        return c->run(rest, out, err);
    }
    printLine(err, QStringLiteral("morvane: unknown command '%1' (try morvane --help)").arg(first));
    return Usage;
}

} // namespace

} // namespace morvane::cli

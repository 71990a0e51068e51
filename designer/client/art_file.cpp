#include "client/art_file.h"

#include <QFileInfo>

namespace morvane {

ArtFile::ArtFile(QString noun, qint64 cacheBytes) : m_noun(std::move(noun)), m_cache(cacheBytes) {}

QString ArtFile::fileName() const
{
    return QFileInfo(m_art.path()).fileName();
}

bool ArtFile::contains(int number) const
{
    return number >= 0 && number < int(m_entries.size()) && m_entries[std::size_t(number)].present;
}

void ArtFile::closeArt()
{
    m_form = Form::None;
    m_art.close();
    m_entries.clear();
    m_numbers.clear();
    m_cache.clear();
    m_damaged.clear();
    m_problems.clear();
}

void ArtFile::opened(Form form)
{
    m_form = form;
    m_numbers.clear();
    for (std::size_t n = 0; n < m_entries.size(); ++n)
        if (m_entries[n].present)
            m_numbers.push_back(int(n));
}

QImage ArtFile::picture(int number) const
{
    if (!contains(number))
        return QImage();
    if (const QImage* held = m_cache.find(number))
        return *held;
    QString problem;
    const QImage image = decode(m_entries[std::size_t(number)], &problem);
    if (image.isNull() && !m_damaged.contains(number)) {
        m_damaged.insert(number);
        m_problems.append(QStringLiteral("%1 0x%2 in %3 is damaged (%4)")
                              .arg(m_noun, QString::number(number, 16).toUpper(), fileName(), problem));
    }
    m_cache.insert(number, image);
    return image;
}

QStringList ArtFile::takeProblems() const
{
    QStringList taken;
    taken.swap(m_problems);
    return taken;
}

} // namespace morvane

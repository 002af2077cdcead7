#include "reports/ReportFonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

#include <cmath>

namespace reports::ReportFonts {

namespace {

QString firstAvailable(const QStringList &candidates)
{
    for (const QString &f : candidates)
        if (QFontDatabase::hasFamily(f))
            return f;
    return candidates.last();
}

} // namespace

QString family(const QString &face)
{
    static QHash<QString, QString> cache;
    const QString key = face.toLower();
    const auto it = cache.constFind(key);
    if (it != cache.cend())
        return *it;
    QString f;
    if (key == QLatin1String("tahoma"))
        // No free Tahoma ships with Debian; the condensed DejaVu Sans comes closest in width.
        f = firstAvailable({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"),
                            QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    else if (key == QLatin1String("arial"))
        f = firstAvailable({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                            QStringLiteral("DejaVu Sans")});
    else if (key == QLatin1String("times new roman"))
        f = firstAvailable({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                            QStringLiteral("Tinos"), QStringLiteral("DejaVu Serif")});
    else
        f = firstAvailable({face, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    cache.insert(key, f);
    return f;
}

QFont font(const FontSpec &spec)
{
    QFont f(family(spec.face));
    f.setPixelSize(std::max(1, int(std::lround(spec.size * 20))));
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

int textHeight(const FontSpec &spec, int width, const QString &text)
{
    const QFontMetricsF fm(font(spec));
    if (text.isEmpty())
        return int(std::ceil(fm.height()));
    const QRectF r = fm.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return int(std::ceil(r.height()));
}

} // namespace reports::ReportFonts

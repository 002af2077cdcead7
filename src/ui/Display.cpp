#include "ui/Display.h"

namespace ui {

const QLocale &displayLocale()
{
    static const QLocale l(QLocale::English, QLocale::UnitedStates);
    return l;
}

QString money(Money m)
{
    return m.format(QString::fromLatin1(MoneyPattern));
}

} // namespace ui

#pragma once

#include "accounts/BalanceEditors.h"
#include "accounts/ui/FrmNomorAkun.h"
#include "accounts/ui/KelompokNomorAkun.h"
#include "accounts/ui/SaldoEditor.h"

#include <memory>

namespace kit {

// A record editor by its window's name: the chart, the group window or a balance editor.
inline std::unique_ptr<RecordEditor> openEditor(const QString &window)
{
    if (window == QLatin1String("frmNomorAkun"))
        return std::make_unique<FrmNomorAkun>();
    if (window == QLatin1String("KelompokNomorAkun"))
        return std::make_unique<KelompokNomorAkun>();
    return std::make_unique<SaldoEditor>(*BalanceEditors::byName(window));
}

} // namespace kit

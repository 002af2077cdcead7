#pragma once

#include "ui/Ui.h"

#include <QDialog>
#include <QStringList>
#include <functional>

// Catches every modal window a test opens: records its objectName and lets the
// test act on it instead of running an event loop.
class ModalInterceptor
{
public:
    explicit ModalInterceptor(std::function<int(QDialog *)> act = {})
    {
        ui::setModalHandler([this, act](QDialog *d) {
            opened << d->objectName();
            return act ? act(d) : int(QDialog::Rejected);
        });
    }
    ~ModalInterceptor() { ui::setModalHandler({}); }
    QStringList opened;
};

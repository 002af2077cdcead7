#pragma once

#include "shell/CalculatorEngine.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The desk calculator: a display and mouse keys over CalculatorEngine.
class Calculator : public QDialog
{
    Q_OBJECT
public:
    explicit Calculator(QWidget *parent = nullptr);

    QString readout() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *key(const QString &name, const QString &caption);
    void pressed(const QString &caption);

    CalculatorEngine m_engine;
    QLabel *m_readout = nullptr;
};

#pragma once

#include "ui/Ui.h"

#include <QList>
#include <QMessageBox>

// Keeps every message box a test causes and answers it without a display.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();

    QList<ui::Message> messages;
    // Answers given in turn; when they run out, Yes for Yes/No boxes, else OK.
    QList<QMessageBox::StandardButton> answers;

    int count() const { return int(messages.size()); }
    const ui::Message &last() const { return messages.last(); }
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
    void clear() { messages.clear(); }
};

/*
 * Records each message box while alive, answering with queued replies, then Yes or OK; the
 * destructor uninstalls the handler.
 */
#include "support/MessageRecorder.h"

MessageRecorder::MessageRecorder()
{
    ui::setMessageHandler([this](const ui::Message &m) {
        messages << m;
        if (!answers.isEmpty())
            return answers.takeFirst();
        if (m.buttons & QMessageBox::Yes)
            return QMessageBox::Yes;
        return QMessageBox::Ok;
    });
}

MessageRecorder::~MessageRecorder()
{
    ui::setMessageHandler({});
}

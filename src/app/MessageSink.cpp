#include "MessageSink.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace {

class ModalBoxes : public MessageSink
{
public:
    void show(const QString &text, const QString &title, Icon icon) override
    {
        QMessageBox box(icon == Icon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon,
                        title.isEmpty() ? applicationTitle() : title, text, QMessageBox::Ok);
        box.exec();
    }
};

ModalBoxes modalBoxes;
MessageSink *installed = nullptr;

} // namespace

MessageSink &MessageSink::current()
{
    return installed ? *installed : modalBoxes;
}

void MessageSink::install(MessageSink *sink)
{
    installed = sink;
}

QString applicationTitle()
{
    return u"米拉多卡"_s;
}

#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

class DesktopShell : public Shell
{
public:
    void execute(quintptr, const QString &operation, const QString &file, const QString &,
                 const QString &, int) override
    {
        // Parameters and directory mean nothing to a browser. A browser that cannot be
        // started is not reported: the screen stays as it is.
        if (operation == u"open"_s && isWebAddress(file))
            QDesktopServices::openUrl(QUrl(file, QUrl::StrictMode));
    }
};

DesktopShell desktopShell;
Shell *installed = nullptr;

} // namespace

Shell &Shell::current()
{
    return installed ? *installed : desktopShell;
}

void Shell::install(Shell *shell)
{
    installed = shell;
}

quintptr GetDesktopWindow()
{
    return 0;
}

QString valueText(const QVariant &value)
{
    return value.toString();
}

bool isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http"_s || scheme == u"https"_s) && !url.host().isEmpty();
}

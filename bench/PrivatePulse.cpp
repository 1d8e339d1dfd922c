#include "PrivatePulse.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

using namespace Qt::StringLiterals;

PrivatePulse::PrivatePulse() = default;

PrivatePulse::~PrivatePulse()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(3000))
            m_server.kill();
        m_server.waitForFinished(1000);
    }
}

QString PrivatePulse::serverAddress() const
{
    return u"unix:"_s + m_dir.filePath(u"native"_s);
}

bool PrivatePulse::start(QString *error)
{
    if (!m_dir.isValid()) {
        *error = u"no temporary folder"_s;
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"PULSE_RUNTIME_PATH", "XDG_RUNTIME_DIR", "HOME", "PULSE_STATE_PATH"})
        env.insert(QString::fromLatin1(name), m_dir.path());
    env.remove(u"PULSE_SERVER"_s);
    m_server.setProcessEnvironment(env);
    // The server goes when we go, even if we crash.
    m_server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_server.setStandardOutputFile(QProcess::nullDevice());
    m_server.setStandardErrorFile(m_dir.filePath(u"server.log"_s));
    m_server.start(u"pulseaudio"_s,
                   {u"--daemonize=no"_s, u"--exit-idle-time=-1"_s, u"-n"_s, u"--disallow-exit"_s,
                    u"--use-pid-file=no"_s, u"--log-target=stderr"_s,
                    u"--load=module-native-protocol-unix socket=%1 auth-anonymous=1"_s.arg(m_dir.filePath(u"native"_s)),
                    u"--load=module-null-sink sink_name=feed rate=16000 channels=1"_s,
                    u"--load=module-remap-source source_name=mic master=feed.monitor channels=1"_s});
    if (!m_server.waitForStarted(5000)) {
        *error = u"pulseaudio does not start: "_s + m_server.errorString();
        return false;
    }
    const QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(m_dir.filePath(u"native"_s))) {
        if (deadline.hasExpired() || m_server.state() == QProcess::NotRunning) {
            *error = u"pulseaudio did not come up"_s;
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

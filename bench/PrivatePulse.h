#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A PulseAudio server of our own with a silent "microphone": a null sink whose monitor is
// remapped into a source Qt lists as an input. Whatever is played into the sink is what
// the microphone hears. Nothing is played here: it hears silence.
class PrivatePulse
{
public:
    PrivatePulse();
    ~PrivatePulse();

    // Starts the server; false (with a reason) when PulseAudio is not there or does not come
    // up. The caller must set PULSE_SERVER to serverAddress() before Qt Multimedia starts.
    bool start(QString *error);
    QString serverAddress() const;

private:
    QTemporaryDir m_dir;
    QProcess m_server;
};

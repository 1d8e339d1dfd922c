// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SpotterTrial.h"

#include <QByteArray>
#include <QDeadlineTimer>

#include <algorithm>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace speech {

namespace {

// How the child ends.
constexpr int Made = 0;
constexpr int Failed = 1;     // the library refused or threw; its reason is on the pipe
constexpr int EndedByLibrary = 2;

// Loading the model takes a third of a second; a child that takes this long has hung.
constexpr int TrialSeconds = 60;

[[noreturn]] void runChild(const std::function<bool()> &make, int report)
{
    // Only this thread goes on in the child. Nothing of the parent may run here: not the
    // exit handlers of its libraries when the speech library calls exit(), nor a crash
    // handler that would report for the parent.
    std::atexit([] { ::_exit(EndedByLibrary); });
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        std::signal(signal, SIG_DFL);
    std::string why;
    try {
        if (make())
            ::_exit(Made);
        why = "the speech library refused the model";
    } catch (const std::exception &e) {
        why = e.what();
    } catch (...) {
        why = "unknown failure";
    }
    if (::write(report, why.data(), std::min<size_t>(why.size(), 4096)) < 0)
        why.clear(); // the parent names no reason then
    ::_exit(Failed);
}

} // namespace

QString spotterTrial(const SherpaOnnxApi &api, const SherpaOnnxKeywordSpotterConfig &config)
{
    return modelTrial([&] { return api.createKeywordSpotter(&config) != nullptr; });
}

QString modelTrial(const std::function<bool()> &make)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return u"cannot try the model: %1"_s.arg(QString::fromLocal8Bit(std::strerror(errno)));
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(pipe[0]);
        ::close(pipe[1]);
        return u"cannot try the model: %1"_s.arg(QString::fromLocal8Bit(std::strerror(error)));
    }
    if (child == 0) {
        ::close(pipe[0]);
        runChild(make, pipe[1]);
    }
    ::close(pipe[1]);

    // What the child says, until it closes its end by ending.
    QByteArray said;
    bool hung = false;
    const QDeadlineTimer deadline(TrialSeconds * 1000);
    for (;;) {
        pollfd wait{pipe[0], POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            hung = true;
            break;
        }
        char buffer[512];
        const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        said.append(buffer, n);
    }
    ::close(pipe[0]);
    if (hung)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    if (hung)
        return u"the speech library did not finish loading the model in %1 s"_s.arg(TrialSeconds);
    if (WIFEXITED(status) && WEXITSTATUS(status) == Made)
        return QString();
    if (WIFEXITED(status) && WEXITSTATUS(status) == Failed)
        return said.isEmpty() ? u"the speech library failed on the model"_s : QString::fromLocal8Bit(said);
    if (WIFSIGNALED(status)) {
        return u"the speech library crashed on the model (%1)"_s.arg(
            QString::fromLocal8Bit(::strsignal(WTERMSIG(status))));
    }
    return u"the speech library would have ended the program on the model"_s;
}

} // namespace speech

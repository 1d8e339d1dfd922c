// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>
#include <utility>

// What a call that may fail gives back across a layer boundary: its value, or the reason it
// could not be had, in words a parent can read. Failures travel as values between the layers,
// threads and tools; nothing is thrown from one layer into another or into the event loop.
template<typename T = void>
class [[nodiscard]] Result
{
public:
    Result(T value) : m_value(std::move(value)) {}
    static Result failure(QString problem)
    {
        Result r;
        r.m_problem = problem.isEmpty() ? QStringLiteral("unknown failure") : std::move(problem);
        return r;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const & { return *m_value; }
    T &value() & { return *m_value; }
    T &&value() && { return std::move(*m_value); }
    const T *operator->() const { return &*m_value; }
    const T &operator*() const { return *m_value; }
    // Empty when the call succeeded.
    const QString &problem() const { return m_problem; }

private:
    Result() = default;
    std::optional<T> m_value;
    QString m_problem;
};

template<>
class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    static Result failure(QString problem)
    {
        Result r;
        r.m_problem = problem.isEmpty() ? QStringLiteral("unknown failure") : std::move(problem);
        return r;
    }

    bool ok() const { return m_problem.isEmpty(); }
    explicit operator bool() const { return ok(); }
    const QString &problem() const { return m_problem; }

private:
    QString m_problem;
};

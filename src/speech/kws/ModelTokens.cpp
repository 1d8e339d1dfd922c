// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ModelTokens.h"

#include "core/DataFile.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace speech {

namespace {

// What the library's reader (a C++ stream in the C locale) takes for blanks between fields.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

QList<QByteArray> fieldsOf(const QByteArray &line)
{
    QList<QByteArray> fields;
    qsizetype at = 0;
    while (at < line.size()) {
        while (at < line.size() && isBlank(line.at(at)))
            ++at;
        const qsizetype start = at;
        while (at < line.size() && !isBlank(line.at(at)))
            ++at;
        if (at > start)
            fields << line.mid(start, at - start);
    }
    return fields;
}

} // namespace

ModelTokens ModelTokens::read(const QString &path)
{
    const DataFile::Contents file = DataFile::read(path, MaxFileBytes);
    if (file.refusal == DataFile::Contents::Refusal::TooLarge) {
        ModelTokens tokens;
        tokens.m_problem = u"%1 is too large for a token table (%2 bytes)"_s.arg(path).arg(file.size);
        return tokens;
    }
    if (!file.ok()) {
        ModelTokens tokens;
        tokens.m_problem = u"%1 cannot be read: %2"_s.arg(path, file.reason);
        return tokens;
    }
    ModelTokens tokens = parse(file.bytes);
    if (!tokens.isUsable())
        tokens.m_problem = path + u": "_s + tokens.m_problem;
    return tokens;
}

ModelTokens ModelTokens::parse(const QByteArray &text)
{
    ModelTokens table;
    const auto refuse = [&table](const QString &why) {
        table.m_problem = why;
        table.m_tokens.clear();
        table.m_sounds.clear();
        return table;
    };
    QSet<qint64> numbers;
    qint64 highest = -1;
    int lineNumber = 0;
    for (const QByteArray &line : text.split('\n')) {
        ++lineNumber;
        const QList<QByteArray> fields = fieldsOf(line);
        if (fields.isEmpty())
            continue; // the library skips blank lines as well
        if (fields.size() != 2)
            return refuse(u"line %1 is not a token and its number"_s.arg(lineNumber));
        const QByteArray &number = fields[1];
        bool ok = number.size() <= 9;
        for (char c : number)
            ok = ok && c >= '0' && c <= '9';
        if (!ok)
            return refuse(u"line %1 does not end in a token number"_s.arg(lineNumber));
        const QString token = QString::fromUtf8(fields[0]);
        if (token.toUtf8() != fields[0])
            return refuse(u"line %1 is not UTF-8 text"_s.arg(lineNumber));
        if (table.m_tokens.contains(token))
            return refuse(u"line %1: the token %2 is listed twice"_s.arg(lineNumber).arg(token));
        const qint64 value = number.toLongLong();
        if (numbers.contains(value))
            return refuse(u"line %1: the number %2 is given twice"_s.arg(lineNumber).arg(value));
        table.m_tokens.insert(token);
        numbers.insert(value);
        highest = std::max(highest, value);
        // Blank, start/end, unknown and the disambiguation symbols are not sounds.
        if (!token.startsWith(u'<') && !token.startsWith(u'#'))
            table.m_sounds.insert(token);
    }
    if (table.m_tokens.isEmpty())
        return refuse(u"it holds no tokens"_s);
    // Unique numbers up to N-1 for N tokens are exactly 0 to N-1.
    if (highest != qint64(table.m_tokens.size()) - 1)
        return refuse(u"its %1 tokens are not numbered 0 to %2"_s.arg(table.m_tokens.size()).arg(table.m_tokens.size() - 1));
    table.m_text = text;
    return table;
}

QStringList ModelTokens::missing(const QStringList &tokens) const
{
    QStringList out;
    for (const QString &t : tokens) {
        if (!m_tokens.contains(t) && !out.contains(t))
            out << t;
    }
    return out;
}

} // namespace speech

// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ModelFiles.h"

#include "CheckedSums.h"
#include "RecordedRuntime.h"
#include "core/DataFile.h"
#include "speech/SpeechError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace speech {

namespace {

// The model's file of one kind; the int8 version where there is one (smaller, as good).
QString modelFile(const QString &modelDir, const QString &kind)
{
    const QFileInfoList found =
        QDir(modelDir).entryInfoList({kind + u"*.onnx"_s}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &f : found) {
        if (f.fileName().contains(u".int8."))
            return f.absoluteFilePath();
    }
    return found.isEmpty() ? QString() : found.front().absoluteFilePath();
}

} // namespace

QString SpotterFiles::encoder(const QString &modelDir) { return modelFile(modelDir, u"encoder"_s); }
QString SpotterFiles::decoder(const QString &modelDir) { return modelFile(modelDir, u"decoder"_s); }
QString SpotterFiles::joiner(const QString &modelDir) { return modelFile(modelDir, u"joiner"_s); }

QString SpotterFiles::tokens(const QString &modelDir)
{
    const QString path = QDir(modelDir).filePath(u"tokens.txt"_s);
    return QFileInfo(path).isReadable() ? path : QString();
}

bool SpotterFiles::complete() const
{
    return QFileInfo(library).isFile() && !encoder(modelDir).isEmpty() && !decoder(modelDir).isEmpty()
        && !joiner(modelDir).isEmpty() && !tokens(modelDir).isEmpty();
}

std::shared_ptr<const CheckedTokens> CheckedTokens::of(const QString &modelDir, const QStringList &needed)
{
    const QString path = SpotterFiles::tokens(modelDir);
    std::shared_ptr<CheckedTokens> checked(new CheckedTokens);
    checked->m_table = ModelTokens::read(path);
    if (!checked->m_table.isUsable())
        throw SpeechError(u"the model's token table is damaged: %1"_s.arg(checked->m_table.problem()));
    if (const QStringList missing = checked->m_table.missing(needed); !missing.isEmpty())
        throw SpeechError(u"the model's token table %1 lacks the tokens %2"_s.arg(path, missing.join(u' ')));
    checked->m_copy = std::make_unique<QTemporaryFile>();
    QTemporaryFile &copy = *checked->m_copy;
    const QByteArray &text = checked->m_table.text();
    if (!copy.open() || copy.write(text) != text.size() || !copy.flush())
        throw SpeechError(u"cannot keep a copy of the model's token table: %1"_s.arg(copy.errorString()));
    return checked;
}

bool isAsBuilt(const QString &path, bool *known)
{
    const QString name = QFileInfo(path).fileName();
    if (known)
        *known = false;
    for (const recorded::File &file : recorded::model) {
        if (name != QLatin1String(file.name))
            continue;
        if (known)
            *known = true;
        return hasSha256(path, file.size, QByteArray(file.sha256));
    }
    return false;
}

} // namespace speech

// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ModelTokens.h"

#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <memory>

namespace speech {

// Where the spotter's pieces are: the C API library and the model folder (an encoder, a
// decoder and a joiner .onnx, and tokens.txt). The second way of hearing loads the same
// files, through the same checks.
struct SpotterFiles
{
    QString library;
    QString modelDir;

    // The files of a model folder; empty strings for the missing ones.
    static QString encoder(const QString &modelDir);
    static QString decoder(const QString &modelDir);
    static QString joiner(const QString &modelDir);
    static QString tokens(const QString &modelDir);
    bool complete() const;
};

// The model's token table, checked, and a private copy of it for the library: the library
// ends the process on a table it cannot read, or one that lacks a token of its keywords, so
// it never sees the file itself. Every recogniser made from the model takes this copy.
class CheckedTokens
{
public:
    // Throws SpeechError when the table is damaged or lacks one of the tokens needed.
    static std::shared_ptr<const CheckedTokens> of(const QString &modelDir, const QStringList &needed);

    const ModelTokens &table() const { return m_table; }
    // The copy's path, as the library takes it.
    QByteArray path() const { return m_copy->fileName().toLocal8Bit(); }

private:
    CheckedTokens() = default;
    ModelTokens m_table;
    std::unique_ptr<QTemporaryFile> m_copy;
};

// Whether a model file is the one the build put in the program folder (and checked): its
// name, size and SHA-256 as the build recorded them. `known` is set when the name is one the
// build recorded at all.
bool isAsBuilt(const QString &path, bool *known = nullptr);

} // namespace speech

// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Decoding of text in a legacy code page (GBK for the picture index, whatever an XML
// declaration names for command sets). Qt 6 only knows the Unicode encodings, so this goes
// through the C library's iconv. Returns a null QString when the bytes are not valid in
// that encoding or the encoding is unknown.
QString decodeLegacyText(const QByteArray &bytes, const QByteArray &encoding);

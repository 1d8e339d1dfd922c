// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A stand-in for the speech library that exports every function the game looks for, but
// says it is another version: the game must refuse it before calling anything else.

#define STUB(name) \
    void *name() { return nullptr; }

extern "C" {
STUB(SherpaOnnxCreateKeywordSpotter)
STUB(SherpaOnnxDestroyKeywordSpotter)
STUB(SherpaOnnxCreateKeywordStreamWithKeywords)
STUB(SherpaOnnxDestroyOnlineStream)
STUB(SherpaOnnxOnlineStreamAcceptWaveform)
STUB(SherpaOnnxIsKeywordStreamReady)
STUB(SherpaOnnxDecodeKeywordStream)
STUB(SherpaOnnxResetKeywordStream)
STUB(SherpaOnnxGetKeywordResult)
STUB(SherpaOnnxDestroyKeywordResult)

const char *SherpaOnnxGetVersionStr()
{
    return "0.9.0";
}
}

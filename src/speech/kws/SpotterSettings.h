// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "DecoderRules.h"

namespace speech {

// Rule "second-way": the second way of hearing, beside the spotter: a voice-activity detector cuts the sound
// into stretches of speech, the same model writes each out without keyword bias, and a live
// word is taken when its syllables stand there with little else around them. It is asked
// only when the spotter took no word in that stretch.
struct TranscriptSettings
{
    bool enabled = true;
    // A stretch of speech: the detector's speech probability above this (0.5 lost parts of
    // pitched-up voices), ended by this much quiet. A word the second way takes is decided
    // that long after the voice stops: 200 ms heard the same words with the same false
    // accepts as 250 in every condition of the benchmark, and the child's lone words came
    // sooner (p95 459 -> 437 ms); 180 lost a word after "我要…", 160 three.
    float vadThreshold = 0.3f;
    int endSilenceMs = 200;
    // The detector is sure of the end some time after that (its speech probability falls
    // slowly): a word the second way took came 320-490 ms after it was said. Once the voice
    // has been down at the room's level this long, the stretch so far is written out in a
    // stream of its own and a word standing alone there is taken at once (0: only at the
    // detector's end). Benchmark p95, before and now: a child's words alone 434 -> 386 ms, at
    // a child's pitch 408 -> 396, clean 306 -> 296, with the same words everywhere and no
    // false accept more; at 175 ms a television's "买一送一，…" was taken as 蚂蚁 at its comma,
    // and at 150 twice (as the spotter decides at 150 ms, the second way would too).
    int lookAfterQuietMs = 200;
    // Sound kept before the detector heard speech (else the first consonant is cut) and
    // silence given after it, so that the model hears the word out.
    int keptBeforeMs = 500;
    int tailMs = 400;
    // A child's word: at most this many syllables before it in the stretch ("我要那个…")
    // and after it ("…吧"); a sentence with a game word in it has more.
    int mostBefore = 3;
    int mostAfter = 1;
    // A child speaks into a quiet room; a television's talk comes in stretches with short
    // breaths between them, and its syllables, written out, hold a game word's now and then
    // (over a television at -12 dB, 4 wrong words of 320 without this). Rule "quiet-before": a
    // stretch counts only after this much quiet, or as the first since listening began (a
    // recording of one word has little quiet before it: 4 child's words of 320 were lost).
    int quietBeforeMs = 500;
    // Rule "stand-above": ...and only where the voice stands this far above the sound before it: over a babble,
    // a television or a loud noise the unbiased model writes out syllables that were never
    // said (玉米 heard as 小麦 over a television at -12 dB), and the spotter is better there.
    float clearAboveDb = 15;
    // Rule "lowered-voice" (it lets words in). The model learnt from grown-ups, and a child's
    // high, slow voice is far from them: in the benchmark a child's pitch (4.5 semitones up,
    // a tenth slower) heard 108 words of 320 against 164 of the same voices as they are. A
    // stretch of speech in which neither way took a word, and which is short enough for a
    // child's turn, is heard once more by the spotter, made 6 semitones lower and a fifth
    // quicker, as a grown-up would say it: child-pitch 108 -> 158, words said alone 100 ->
    // 134 (5 or 4 semitones and less quickening heard fewer; sox on our lone clips: 53 -> 83
    // lowered, 96 lowered and quickened). Only where it can be a child's word: heard again
    // without these limits, grown-ups' short phrases after a pause gave the menu's words 5
    // false accepts an hour and a scene's up to 11, and short sentences 1-2 (帮助, 动物). With
    // them, no false accept more anywhere and no child's word fewer:
    // - a high voice, 220 Hz and up (a child; the benchmark's pitched-up men stay out);
    // - after 1.5 s of quiet (a child's word after the game's answer, not a television's next
    //   phrase), or the first stretch since listening began;
    // - at most two syllables besides the word in the second way's transcript ("我要，老虎";
    //   at four, "你最近忙不忙" came in as 帮助), and no longer than the word said slowly.
    // Children's voices lie from a little to far above a grown-up's, and one shift does not
    // bring every child near what the model learnt: where 6 semitones lower hears no word, 9
    // and then 3 are tried, and the first shift that hears a word decides. The further shifts
    // are only for a voice of 250 Hz and up, above nearly every woman's: for the voices of
    // 225-230 Hz in the benchmark's short phrases they took 西瓜 out of "洗完" and "洗碗了"
    // and 帮助 out of "戴着红色的" (plants 0 -> 2 false accepts an hour at -12 dB). A word
    // they hear counts only where a shift two semitones higher or lower hears it too (a
    // child's 黑熊 said alone was heard 9 semitones lower as 退出, and at no shift beside it;
    // one semitone either side kept it), and where the second way wrote the stretch out, its
    // last vowel is among the last two it wrote, as for rule "agreement" (espeak's child voice
    // said 坦克, written "ta ke", and it was heard as 帮助). With these limits: child-pitch 159
    // -> 165, words said alone 140 -> 147, espeak's own child voice 44 -> 48 of 80; the
    // child's lone clips and espeak's child voice through `recognize` with every command set
    // 124 -> 129 of 360; no false accept, wrong word or short non-command word more. (Without
    // the last two limits 170, 155 and 50, and 134 with two wrong words; needing both
    // neighbouring shifts instead of the transcript, 163, 146, 45 and 128. 12 semitones lower
    // as well let another wrong word in.)
    int keptSoundMs = 3000;
    QList<double> loweredCents{-600, -900, -300}; // tried in turn
    double loweredFurtherFromHz = 250;
    double loweredConfirmCents = 200;
    double loweredTempo = 1.2;
    int loweredMostBesides = 2;
    int loweredQuietBeforeMs = 1500; // the first stretch since listening began needs none
    double loweredFromHz = 220;
    // ...and only a stretch about as long as the word said slowly: "飘着白白的云朵", 1.7 s,
    // was heard lowered as 苹果.
    int loweredMsPerSyllable = 450;
    int loweredMsBesides = 500;
};

// How eager the keyword spotter is. A keyword fires when the search, pushed towards the live
// keywords by the boost, ends on one and the mean probability of its tokens reaches the
// threshold; short words get the highest threshold, as two syllables are the easiest to hear
// by chance.
//
// Chosen with the benchmark under bench/ over eleven voices, speeds, pitches and noise levels:
// the boost decides most. From 0.65 up look-alike words start to win (鸵鸟 heard as 蜗牛 in
// noise, 黄瓜 as 南瓜, 包子 as 豹子, 植树 as 植物); at 0.5 clearly fewer words are heard. A
// word of three syllables or more has few look-alikes, so it gets a stronger push: 0.7 heard
// more words wherever any are heard, with no wrong word or false accept more; 0.75 let a wrong
// word in (照相机 as 手枪, at a child's pitch), 0.8 television talk as well (西瓜). The
// thresholds matter less at these boosts and stay a little above the lowest that still
// worked, as a margin. A wider search (24 paths rather than the usual 4) finds more of the
// quiet, high-pitched and sing-song words a child says; it costs little, since only the small
// decoder and joiner run per path.
struct SpotterSettings
{
    float boost = 0.6f;     // words of one or two syllables
    float boostLong = 0.7f; // three syllables or more
    float threshold2 = 0.20f; // words of one or two syllables
    float threshold3 = 0.15f;
    float threshold4 = 0.12f; // four syllables or more
    int maxActivePaths = 24;
    int trailingBlanks = 1;
    // Rule "rest". In a room quiet this long the spotter rests, keeping the last half second, which it hears
    // first when a sound as loud as speech wakes it (0: never rests). Hearing a quiet room's
    // tone on was most of the game's idle listening: over a minute of the benchmark's room,
    // 4.9 % of one core awake against 2.6-3.6 % resting. What the spotter hears depends on the
    // seconds before a word: resting after 2 s of quiet changed the words heard in every
    // condition (clean 164 -> 159 of 320, two wrong words more, and on the short phrases two
    // false accepts). After this long its state has settled, and it hears the same awake or
    // not; no benchmark stream pauses that long, and every count stayed as it was.
    int restAfterQuietMs = 8000;

    // The spotter decides in chunks of a third of a second and needs a little sound after a
    // word. When the voice has been quiet this long, the spotter gets a silent tail at once
    // instead of waiting for the room's sound (0: never); the tail reaches this far past the
    // sound heard so far.
    int pauseMs = 150;
    int flushMarginMs = 120;
    // The spotter starts a new search after each keyword by itself. Resetting the stream as
    // well throws away what the encoder heard just before, and on a continuous stream of
    // turns it hears fewer words (benchmark: 44 % against 48 % of clean words).
    bool resetAfterKeyword = false;
    // Rules "lead" and "longest-turn". A keyword heard after more speech than this, without a
    // half-second pause, is part of
    // longer talk (0: no limit). What counts is the speech before the keyword: the turn so
    // far less the keyword itself, as the spotter's token times place it. A child's "我要" or
    // "看看，" said slowly is about a second; a long word said slowly after it made the whole
    // turn 2-2.9 s. In the benchmark, counting the whole turn against 2 s lost those words
    // (after a lead-in 109-122 of 320 heard, against 131-158 now); 1.3 s before the word
    // lost them again, 1.7 s let a television's 帮助 in at the end of a sentence. The whole
    // turn (with any talk after the word) has a limit of its own.
    int longestLeadMs = 1600;
    int longestTurnMs = 3500;
    // Rule "stop-before-lead" (it lets words in). A child often stops before the word it means
    // ("我想要，老虎"), and after a longer lead-in said slowly the word came 1.6-1.9 s into the turn. Where the voice stopped for a
    // moment and, since then, said no more than the keyword (and this much besides: the
    // spotter's token times leave out the word's last vowel, and a child says it slowly), the
    // speech before it may be this long. In the benchmark this heard 3-5 more words after
    // each lead-in but the one with the shortest lead ("那个，"), with no false accept or
    // wrong word more; with 400 ms besides the keyword, 1 of the 4 words after "我要，" came
    // back. The price: a grown-up's short sentence that stops just before a game word
    // ("我们在电视里看到了，老虎") is taken too; none of the benchmark's everyday talk did so.
    int longestLeadWithStopMs = 2200;
    int afterStopBesidesWordMs = 800;
    // Rule "most-syllables". A television says its sentence quickly, a child slowly: the same second and a half of
    // talk before a word is five or six syllables of a sentence and two or three of a child's.
    // Where the second way has written out more than this many syllables besides the keyword
    // in its stretch of speech, the keyword is part of a sentence (0: no limit). In the
    // benchmark the words after a lead-in had at most 3 besides them; the sentences a scene
    // took ("我们的节目马上回来" as 返回, "今天轮到你洗碗了" as 西瓜) had 5 or 6, and none is
    // taken now, with no word lost anywhere (3 did the same; 4 keeps a syllable's margin for a
    // child's longer lead-in). Over a background's talk the second way writes the television
    // out too: there the rule stays out.
    int mostSyllablesBesidesWord = 4;
    // Rule "agreement". A television says a phrase, breathes and says the next; a child says
    // its word to a quiet room. A word of one or two syllables in a stretch of speech that
    // begins 0.3-1.5 s after other talk is taken only where the second way heard its last
    // vowel too: the word's last final is the final of one of the last two syllables the
    // second way wrote out of that stretch, with a glide and a final n or ng not told apart
    // (it writes loosely: "lao fu" for 老虎). A shorter stop is a child's "我要，老虎", which
    // the rules on the lead judge; a stretch written out as nothing is no evidence against
    // the word; over a television's talk that the word stands above, the rule stays out, as
    // the second way writes the television out too. The second way's stretch ends where the
    // word is decided, so the child waits no longer. In the benchmark's short phrases at
    // -12 dB the animals scene went from 2 false accepts an hour to 0 (企鹅 in "气温",
    // written "qi wen"; 鸭子 in "感谢大家的", "gan xie de"), and no condition lost a word. Its
    // words come 2.7 s apart, so only 3 of the 2,225 the spotter took were in such a
    // stretch, and all three agreed: the price in a family's room is a word the second way
    // wrote out wrongly just after someone spoke, which the child says again.
    int agreeQuietFromMs = 300;
    int agreeQuietToMs = 1500;
    int agreeMostSyllables = 2;
    // Rule "talk-after". A child stops after the word; a television talks on. A keyword found while the voice
    // still goes on waits for the pause; if this much new speech comes first (sound rising
    // clearly above the quietest since: a syllable, not an echo or a steady noise), it was
    // part of other talk (0: take it at once). With neither, it is taken after holdMs. In the
    // benchmark this took false accepts from 5-10 to 0-2 an hour and cost no word. In a
    // reverberant room the echo hid the pause and a word waited for holdMs (taking it as soon
    // as the echo had faded let false accepts back in); rule "echo" finds the pause in the
    // echo, once it has only fallen for a pause's length, well under the word. Television talk
    // goes on within about 400 ms: a hold of 350 ms let 2-4 false accepts an hour back, 450
    // and 600 ms did not; 500 leaves a margin.
    int talkOnMs = 150;
    int holdMs = 500;
    // In a steady noise the voice stands only a little above it, and the next syllable never
    // rises as far as speech does over a quiet room: 摩托车 was heard as 蘑菇 in pink noise 5 dB
    // under the voice, "车" passing as no talk. Where the word stands less than noiseAboveDb
    // over the background (and no television talks behind it), a rise of half that counts.
    float noiseAboveDb = 20;
    // Rule "last-vowel". The talk after a keyword counts from the word's end, rather than from
    // when the spotter
    // reported it, up to half a second later: by then a sentence's next syllable has been said
    // ("我要蝴蝶" heard as 老虎 in "要蝴", then "蝶"). The spotter's last token comes as the
    // last vowel begins, up to a tenth of a second before it swells; the word ends where that
    // syllable is loudest, looked for this long after the token (negative: count from the
    // report). Counted from the token itself, 3 words of 2,560 in the benchmark were lost to
    // their own vowel.
    int lastVowelMs = 150;
    // Rule "foreground". The child is close to the microphone, a television behind it steady
    // and lower. Where
    // the word stands this many dB above the talk in the two seconds before it, that talk is
    // a background: the longest turn and the talk after the word count only talk louder than
    // halfway between the two, and the word is taken once nothing that loud has been heard
    // for a pause's length (0: all talk always counts). A voice as loud as the talk around it
    // (a television's own sentence, a grown-up talking on) keeps both rules whole. In the
    // benchmark the word over a television 12 dB down went from 5 to 53 of 320, 6 dB down
    // from 4 to 13, over a babble 12 dB down from 2 to 71, with no false accept more on the
    // sentences or the short phrases; at 5 dB one more wrong word came, 8 dB heard fewer.
    // (Measured against the word's own loudness instead, every syllable of a sentence that
    // fell short of it stopped counting, and false accepts came in at sentences' ends.)
    // A television that never pauses for half a second makes one endless stretch of speech:
    // there the loud talk counts from the last half second in which none was heard, so that the
    // child's earlier words and the television's loudest syllables before them do not pile up
    // into one long turn. In the benchmark: over a television 12 dB down 54 -> 65 words of 320,
    // 6 dB down 13 -> 17, over a babble 12 dB down 67 -> 74, with no false accept or wrong word
    // more. (Allowing a longer lead-in over a background instead, 2.4 s, heard a word or two
    // fewer.) The word is measured from its own start, as the spotter's times place it: measured
    // from a second before the report, a long word's first syllables were the talk before it,
    // and over a television 12 dB down 63 -> 73 words were heard, 6 dB down 17 -> 16, over a
    // babble 12 dB down 73 -> 77, a child over a television 12 dB down 30 -> 38, with no false
    // accept more and one wrong word fewer. (Ending the word a quarter second after its last
    // token as well heard 6 words more, but with a wrong word or two at 0.05-0.15 s.)
    float foregroundDb = 6;
    TranscriptSettings transcript;
    // Every rule is on unless switched off by name (the benchmark's --without).
    RuleSwitches rules;
    float boostFor(int syllables) const { return syllables <= 2 ? boost : boostLong; }
    float thresholdFor(int syllables) const
    {
        return syllables <= 2 ? threshold2 : syllables == 3 ? threshold3 : threshold4;
    }
};

} // namespace speech

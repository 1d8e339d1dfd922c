// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandGrammar.h"

#include "SpeechError.h"
#include "core/DataFile.h"
#include "core/LegacyText.h"

#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace speech {
namespace {

struct Node
{
    QString tag; // upper case; empty for a text node
    QHash<QString, QString> attributes; // upper-case names
    QString text;
    QList<Node> children;
    qint64 line = 0;

    QString attribute(const QString &name) const { return attributes.value(name); }
};

struct Word
{
    QString display;
    QString pronunciation;
};
using Sequence = QList<Word>;

[[noreturn]] void fail(const QString &why, qint64 line = 0)
{
    throw SpeechError(line > 0 ? why + u" (line "_s + QString::number(line) + u')' : why);
}

// A phrase, or a word said as one, that no child says: refused by its length.
void failIfTooLong(const QString &display, const QString &pronunciation, qint64 line)
{
    if (display.size() > CommandGrammar::MaxPhraseLength)
        fail(u"a phrase is too long for a command: "_s + display.left(20) + u"…"_s, line);
    if (pronunciation.size() > CommandGrammar::MaxPronunciationLength)
        fail(u"a pronunciation is too long: "_s + display.left(20), line);
}

// Reads the declared encoding so that files written in a legacy code page decode right.
QByteArray declaredEncoding(const QByteArray &xml)
{
    static const QRegularExpression decl(uR"(^\s*<\?xml[^>]*encoding\s*=\s*["']([^"']+)["'])"_s);
    const auto m = decl.match(QString::fromLatin1(xml.left(200)));
    return m.hasMatch() ? m.captured(1).toLatin1().toUpper() : QByteArray();
}

QString decode(const QByteArray &xml)
{
    // UTF-16 and UTF-8 (with or without a byte-order mark) are recognised from the bytes.
    if (xml.startsWith("\xFF\xFE") || xml.startsWith("\xFE\xFF") || xml.startsWith("\xEF\xBB\xBF"))
        return QString();
    if (xml.size() >= 2 && (xml.at(0) == 0 || xml.at(1) == 0))
        return QString();
    const QByteArray enc = declaredEncoding(xml);
    if (enc.isEmpty() || enc.startsWith("UTF"))
        return QString();
    const QString text = decodeLegacyText(xml, enc);
    if (text.isNull())
        fail(u"the file is not valid text in its declared encoding "_s + QString::fromLatin1(enc));
    return text;
}

// The text of a file the XML reader decodes by itself, for looking at before it does.
QString unicodeText(const QByteArray &xml)
{
    QStringDecoder decoder(QStringConverter::encodingForData(xml, u'<').value_or(QStringConverter::Utf8));
    return decoder.decode(xml);
}

// The XML reader writes entities out before anything here sees the text, and caps each one,
// but not how often one is used: 4,000 characters used 350,000 times are gigabytes. What
// the entities stand for is added up from the declarations and their uses first.
class EntityText
{
public:
    explicit EntityText(const QXmlStreamEntityDeclarations &declarations)
    {
        for (const QXmlStreamEntityDeclaration &d : declarations) {
            if (d.systemId().isEmpty() && d.notationName().isEmpty())
                m_values.insert(d.name().toString(), d.value().toString());
        }
    }
    bool isEmpty() const { return m_values.isEmpty(); }

    // Every use of an entity in the text, written out; stops counting past the bound.
    qint64 usedIn(QStringView text) { return sumOfUses(text, 0); }

private:
    static constexpr qint64 PastTheBound = CommandGrammar::MaxEntityText + 1;

    static const QRegularExpression &reference()
    {
        static const QRegularExpression pattern(uR"(&([^\s&;<>"']+);)"_s);
        return pattern;
    }

    qint64 sumOfUses(QStringView text, int depth)
    {
        qint64 total = 0;
        for (auto it = reference().globalMatch(text); it.hasNext() && total < PastTheBound;) {
            const QRegularExpressionMatch m = it.next();
            const QString name = m.captured(1);
            if (m_values.contains(name))
                total += length(name, depth);
        }
        return std::min(total, PastTheBound);
    }

    // The written-out length of one entity, whose value may use others.
    qint64 length(const QString &name, int depth)
    {
        if (const auto known = m_lengths.constFind(name); known != m_lengths.cend())
            return *known;
        // The reader refuses an entity that uses itself; deep chains count as too much.
        if (depth > CommandGrammar::MaxNesting || m_open.contains(name))
            return PastTheBound;
        m_open.insert(name);
        const QString &value = m_values[name];
        qint64 own = value.size();
        for (auto it = reference().globalMatch(value); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m_values.contains(m.captured(1)))
                own -= m.capturedLength(0);
        }
        const qint64 total = std::min(own + sumOfUses(value, depth + 1), PastTheBound);
        m_open.remove(name);
        m_lengths.insert(name, total);
        return total;
    }

    QHash<QString, QString> m_values;
    QHash<QString, qint64> m_lengths;
    QSet<QString> m_open;
};

void checkEntities(const QByteArray &xml, const QString &legacy)
{
    QXmlStreamReader reader;
    if (legacy.isNull())
        reader.addData(xml);
    else
        reader.addData(legacy);
    // The document type declaration comes before the first element, or not at all.
    while (!reader.atEnd() && !reader.isStartElement() && reader.tokenType() != QXmlStreamReader::DTD)
        reader.readNext();
    if (reader.tokenType() != QXmlStreamReader::DTD)
        return;
    EntityText entities(reader.entityDeclarations());
    if (entities.isEmpty())
        return;
    // Uses inside the declarations are counted with the entity that holds them.
    const QString text = legacy.isNull() ? unicodeText(xml) : legacy;
    const qsizetype declaration = text.indexOf(reader.text());
    const QStringView body =
        declaration < 0 ? QStringView(text) : QStringView(text).mid(declaration + reader.text().size());
    if (entities.usedIn(body) > CommandGrammar::MaxEntityText) {
        fail(u"the file's entities stand for more than %1 characters of text"_s.arg(CommandGrammar::MaxEntityText),
             reader.lineNumber());
    }
}

Node readTree(const QByteArray &xml)
{
    const QString legacy = decode(xml);
    checkEntities(xml, legacy);
    QXmlStreamReader reader;
    if (legacy.isNull())
        reader.addData(xml);
    else
        reader.addData(legacy);

    Node root;
    QList<Node *> stack{&root};
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // Deeper trees than a grammar needs would only cost stack in what follows.
            if (stack.size() > CommandGrammar::MaxNesting)
                fail(u"the elements are too deeply nested"_s, reader.lineNumber());
            Node node;
            node.tag = reader.name().toString().toUpper();
            node.line = reader.lineNumber();
            for (const auto &a : reader.attributes()) {
                if (a.value().size() > CommandGrammar::MaxPronunciationLength)
                    fail(u"the attribute "_s + a.name().toString() + u" is too long"_s, reader.lineNumber());
                node.attributes.insert(a.name().toString().toUpper(), a.value().toString());
            }
            stack.last()->children.append(node);
            stack.append(&stack.last()->children.last());
        } else if (reader.isEndElement()) {
            stack.removeLast();
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            Node text;
            text.text = reader.text().toString();
            text.line = reader.lineNumber();
            stack.last()->children.append(text);
        }
    }
    if (reader.hasError())
        fail(u"not well-formed XML: "_s + reader.errorString(), reader.lineNumber());
    if (root.children.size() != 1 || root.children.first().tag != u"GRAMMAR"_s)
        fail(u"the root element must be GRAMMAR"_s);
    return root.children.first();
}

bool isWide(QChar c)
{
    return c.unicode() >= 0x2E80;
}

// Chinese words run together; words of alphabetic scripts are separated by a blank.
QString joinDisplay(const Sequence &words)
{
    QString out;
    for (const Word &w : words) {
        if (w.display.isEmpty())
            continue;
        if (!out.isEmpty() && !(isWide(out.back()) || isWide(w.display.front())))
            out += u' ';
        out += w.display;
    }
    return out;
}

QString joinPronunciation(const Sequence &words)
{
    QStringList parts;
    for (const Word &w : words) {
        if (!w.pronunciation.isEmpty())
            parts << w.pronunciation;
    }
    return parts.join(u' ');
}

class Expander
{
public:
    Expander(const Node &grammar)
    {
        for (const Node &child : grammar.children) {
            if (child.tag == u"DEFINE"_s) {
                for (const Node &id : child.children) {
                    if (id.tag != u"ID"_s)
                        fail(u"DEFINE may hold only ID elements"_s, id.line);
                    bool ok = false;
                    const int value = id.attribute(u"VAL"_s).toInt(&ok, 0);
                    if (!ok || id.attribute(u"NAME"_s).isEmpty())
                        fail(u"an ID needs a NAME and a numeric VAL"_s, id.line);
                    m_defines.insert(id.attribute(u"NAME"_s), value);
                }
            } else if (child.tag == u"RULE"_s) {
                m_rules.append(&child);
            } else if (child.tag.isEmpty()) {
                fail(u"text outside a rule"_s, child.line);
            } else {
                fail(u"unexpected element "_s + child.tag + u" in GRAMMAR"_s, child.line);
            }
        }
        if (m_rules.isEmpty())
            fail(u"the grammar has no RULE"_s);
    }

    QList<CommandRule> rules()
    {
        QList<CommandRule> out;
        qsizetype phrases = 0;
        for (const Node *rule : std::as_const(m_rules)) {
            CommandRule r;
            r.name = rule->attribute(u"NAME"_s);
            r.id = ruleId(*rule);
            const QString top = rule->attribute(u"TOPLEVEL"_s).toUpper();
            if (!top.isEmpty() && top != u"ACTIVE"_s && top != u"INACTIVE"_s)
                fail(u"TOPLEVEL must be ACTIVE or INACTIVE"_s, rule->line);
            r.topLevel = !top.isEmpty();
            r.initiallyActive = top == u"ACTIVE"_s;
            if (r.name.isEmpty() && r.id == 0)
                fail(u"a RULE needs a NAME or an ID"_s, rule->line);
            if (r.topLevel) {
                QSet<PhraseEntry> seen;
                for (const Sequence &seq : expandRule(*rule)) {
                    PhraseEntry p{joinDisplay(seq), joinPronunciation(seq)};
                    failIfTooLong(p.text, p.pronunciation, rule->line);
                    if (!p.text.isEmpty() && !seen.contains(p)) {
                        seen.insert(p);
                        r.phrases.append(p);
                    }
                }
                phrases += r.phrases.size();
                if (phrases > CommandGrammar::MaxPhrasesPerGrammar)
                    fail(u"the command set holds too many phrases"_s, rule->line);
            }
            out.append(r);
        }
        return out;
    }

private:
    int ruleId(const Node &rule) const
    {
        const QString id = rule.attribute(u"ID"_s);
        if (id.isEmpty())
            return 0;
        bool ok = false;
        const int value = id.toInt(&ok, 0);
        if (ok)
            return value;
        if (!m_defines.contains(id))
            fail(u"rule ID "_s + id + u" is not defined"_s, rule.line);
        return m_defines.value(id);
    }

    QList<Sequence> expandRule(const Node &rule)
    {
        if (m_active.contains(&rule))
            fail(u"rule "_s + rule.attribute(u"NAME"_s) + u" refers to itself"_s, rule.line);
        // A chain of rules referring to one another nests as deeply as elements do.
        if (m_active.size() > CommandGrammar::MaxNesting)
            fail(u"the rules refer to one another too deeply"_s, rule.line);
        m_active.append(&rule);
        QList<Sequence> out = sequenceOf(rule.children);
        m_active.removeLast();
        return out;
    }

    static qsizetype longest(const QList<Sequence> &list)
    {
        qsizetype n = 0;
        for (const Sequence &s : list)
            n = std::max(n, s.size());
        return n;
    }

    // Every way to say a followed by every way to say b, refused before it is built when
    // there would be too many phrases, too long ones, or too much work in all.
    QList<Sequence> concat(const QList<Sequence> &a, const QList<Sequence> &b, qint64 line)
    {
        const qint64 phrases = qint64(a.size()) * b.size();
        if (phrases > CommandGrammar::MaxPhrasesPerRule)
            fail(u"the rule expands to too many phrases"_s, line);
        const qint64 words = longest(a) + longest(b);
        if (words > CommandGrammar::MaxWordsPerPhrase)
            fail(u"a phrase has too many words"_s, line);
        m_work += phrases * std::max<qint64>(1, words);
        if (m_work > CommandGrammar::MaxExpansionWork)
            fail(u"the command set is too large to expand"_s, line);
        QList<Sequence> out;
        out.reserve(phrases);
        for (const Sequence &x : a)
            for (const Sequence &y : b)
                out.append(x + y);
        return out;
    }

    QList<Sequence> sequenceOf(const QList<Node> &nodes)
    {
        QList<Sequence> out{Sequence{}};
        for (const Node &n : nodes)
            out = concat(out, expand(n), n.line);
        return out;
    }

    static QList<Word> wordsOf(const QString &text, qint64 line)
    {
        if (text.size() > CommandGrammar::MaxPronunciationLength)
            fail(u"a text is too long for a command"_s, line);
        // A word may carry its own pronunciation as /display/lexical/pronunciation;
        QList<Word> words;
        for (const QString &token : text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts)) {
            if (token.startsWith(u'/')) {
                QStringList parts = token.mid(1).split(u'/');
                Word w;
                w.display = parts.value(0);
                w.pronunciation = parts.value(2).remove(u';').trimmed();
                words.append(w);
            } else {
                words.append(Word{token, QString()});
            }
        }
        return words;
    }

    QList<Sequence> phrase(const Node &n)
    {
        QList<Sequence> body = sequenceOf(n.children);
        const QString disp = n.attribute(u"DISP"_s);
        const QString pron = n.attribute(u"PRON"_s);
        if (!disp.isEmpty() || !pron.isEmpty()) {
            for (Sequence &seq : body) {
                Word w{disp.isEmpty() ? joinDisplay(seq) : disp,
                       pron.isEmpty() ? joinPronunciation(seq) : pron};
                // Said as one word, it no longer counts as many: its length is checked here,
                // before a repeat around it multiplies it.
                failIfTooLong(w.display, w.pronunciation, n.line);
                seq = Sequence{w};
            }
        }
        bool okMin = true, okMax = true;
        const QString minText = n.attribute(u"MIN"_s), maxText = n.attribute(u"MAX"_s);
        const int min = minText.isEmpty() ? 1 : minText.toInt(&okMin);
        const int max = maxText.isEmpty() ? qMax(1, min) : maxText.toInt(&okMax);
        if (!okMin || !okMax || min < 0 || max < qMax(1, min) || max > 8)
            fail(u"MIN/MAX must be small whole numbers with MIN <= MAX"_s, n.line);
        QList<Sequence> out;
        QList<Sequence> repeated{Sequence{}};
        for (int k = 1; k <= max; ++k) {
            repeated = concat(repeated, body, n.line);
            if (k >= min)
                out += repeated;
            if (out.size() > CommandGrammar::MaxPhrasesPerRule)
                fail(u"the rule expands to too many phrases"_s, n.line);
        }
        if (min == 0)
            out.prepend(Sequence{});
        return out;
    }

    QList<Sequence> expand(const Node &n)
    {
        if (n.tag.isEmpty()) { // plain text: the words in order
            const QList<Word> words = wordsOf(n.text, n.line);
            if (words.size() > CommandGrammar::MaxWordsPerPhrase)
                fail(u"a phrase has too many words"_s, n.line);
            return {words};
        }
        if (n.tag == u"P"_s || n.tag == u"PHRASE"_s)
            return phrase(n);
        if (n.tag == u"O"_s || n.tag == u"OPT"_s) {
            QList<Sequence> out = sequenceOf(n.children);
            out.prepend(Sequence{});
            return out;
        }
        if (n.tag == u"L"_s || n.tag == u"LIST"_s) {
            QList<Sequence> out;
            for (const Node &alt : n.children) {
                if (alt.tag.isEmpty()) { // bare words in a list are alternatives
                    for (const Word &w : wordsOf(alt.text, alt.line))
                        out.append(Sequence{w});
                } else {
                    out += expand(alt);
                }
                if (out.size() > CommandGrammar::MaxPhrasesPerRule)
                    fail(u"the rule expands to too many phrases"_s, alt.line);
            }
            return out;
        }
        if (n.tag == u"RULEREF"_s)
            return expandRule(referenced(n));
        if (n.tag == u"RESOURCE"_s)
            return {Sequence{}};
        if (n.tag == u"DICTATION"_s || n.tag == u"WILDCARD"_s || n.tag == u"TEXTBUFFER"_s)
            fail(n.tag + u" is not supported: a command set holds fixed words only"_s, n.line);
        fail(u"unexpected element "_s + n.tag, n.line);
    }

    const Node &referenced(const Node &ref) const
    {
        const QString name = ref.attribute(u"NAME"_s);
        const QString refId = ref.attribute(u"REFID"_s);
        for (const Node *rule : m_rules) {
            if (!name.isEmpty() && rule->attribute(u"NAME"_s) == name)
                return *rule;
            if (!refId.isEmpty() && !rule->attribute(u"ID"_s).isEmpty()
                && ruleId(*rule) == ruleIdOf(refId, ref.line))
                return *rule;
        }
        fail(u"RULEREF to an unknown rule "_s + (name.isEmpty() ? refId : name), ref.line);
    }

    int ruleIdOf(const QString &text, qint64 line) const
    {
        bool ok = false;
        const int value = text.toInt(&ok, 0);
        if (ok)
            return value;
        if (!m_defines.contains(text))
            fail(u"REFID "_s + text + u" is not defined"_s, line);
        return m_defines.value(text);
    }

    QHash<QString, int> m_defines;
    QList<const Node *> m_rules;
    QList<const Node *> m_active;
    qint64 m_work = 0;
};

} // namespace

CommandGrammar CommandGrammar::parse(const QByteArray &xml)
{
    if (xml.size() > MaxFileBytes)
        fail(u"the file is too large for a command set"_s);
    if (xml.trimmed().isEmpty())
        fail(u"the file is empty"_s);
    const Node grammar = readTree(xml);
    CommandGrammar g;
    g.m_rules = Expander(grammar).rules();
    bool anyTopLevel = false;
    for (const CommandRule &r : g.m_rules)
        anyTopLevel = anyTopLevel || r.topLevel;
    if (!anyTopLevel)
        fail(u"the grammar has no top-level rule"_s);
    return g;
}

CommandGrammar CommandGrammar::load(const QString &path)
{
    // Looked at before anything is read: a huge file is refused at no cost.
    const DataFile::Contents file = DataFile::read(path, MaxFileBytes);
    if (file.refusal == DataFile::Contents::Refusal::TooLarge)
        fail(path + u": the file is too large for a command set"_s);
    if (!file.ok())
        fail(u"cannot open "_s + path + u": "_s + file.reason);
    try {
        return parse(file.bytes);
    } catch (const SpeechError &e) {
        throw SpeechError(path + u": "_s + e.message());
    }
}

} // namespace speech

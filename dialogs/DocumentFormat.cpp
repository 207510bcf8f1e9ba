#include "DocumentFormat.h"

#include <QStringList>
#include <utility>

namespace {

const QString TitleStart = QStringLiteral("<TITLE>");
const QString TitleEnd = QStringLiteral("</TITLE>");
const QString AuthorMarker = QStringLiteral("<META NAME=\"Author\" CONTENT=\"");
const QString GeneratorMarker = QStringLiteral("<META NAME=\"Generator\" CONTENT=\"");
const QString DescriptionMarker = QStringLiteral("<META HTTP-EQUIV=\"Description\" CONTENT=\"");
const QString KeywordsMarker = QStringLiteral("<META HTTP-EQUIV=\"Keywords\" CONTENT=\"");
const QString RedirectMarker = QStringLiteral("<META HTTP-EQUIV=\"Refresh\" CONTENT=\"");
const QString MetaEnd = QStringLiteral("\">");
const QString NeverCacheTag = QStringLiteral("<META HTTP-EQUIV=\"Pragma\" CONTENT=\"no-cache\">");
// The never-cache tag up to its closing quote: XHTML pages end it in "/>".
const QString NeverCacheStart = NeverCacheTag.chopped(1);
const QString BodyStart = QStringLiteral("<BODY");
const QString BaseFontStart = QStringLiteral("<BASEFONT");
const QString BaseFontFace = QStringLiteral("<BASEFONT FACE=\"");
const QString HeadTag = QStringLiteral("<HEAD>");
const QChar LineBreak = QLatin1Char('\n');

int find(const QString &text, const QString &marker, int from = 0)
{
    return int(text.indexOf(marker, from, Qt::CaseInsensitive));
}

// ---- Attribute values ----

// A value as an attribute in double quotes holds it: a typed double quote
// is written as &quot;. Anything else stays as typed, "&" too (the user may
// type an entity).
QString attributeValue(const QString &typed)
{
    QString value = typed;
    return value.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
}

// What a box shows of a value read from an attribute: &quot; as a double
// quote, every other character as written.
QString typedValue(const QString &value)
{
    QString typed = value;
    return typed.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
}

// ---- Attributes of a tag ----

struct TagAttribute {
    QString name;
    QString value;
    QChar quote;  // '"', '\'' or none
    int start = 0;  // the attribute's span as written, name to value's end
    int end = 0;
};

struct TagScan {
    QList<TagAttribute> attributes;
    int end = -1;  // the tag's ">"; -1 when the tag is not closed
};

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// The attributes from just after a tag's name to its ">", which is the
// first one outside a quoted value. A "<" outside a quoted value, or a
// quote that does not close, leaves the tag unclosed.
TagScan scanTag(const QString &text, int from)
{
    TagScan scan;
    const int n = int(text.size());
    int i = from;
    for (;;) {
        while (i < n && isBlank(text[i]))
            ++i;
        if (i >= n)
            return scan;
        if (text[i] == QLatin1Char('>')) {
            scan.end = i;
            return scan;
        }
        TagAttribute attribute;
        attribute.start = i;
        while (i < n && !isBlank(text[i]) && text[i] != QLatin1Char('=') && text[i] != QLatin1Char('>'))
            ++i;
        attribute.name = text.mid(attribute.start, i - attribute.start);
        if (attribute.name.contains(QLatin1Char('<')))
            return scan;
        int j = i;
        while (j < n && isBlank(text[j]))
            ++j;
        if (j < n && text[j] == QLatin1Char('=')) {
            i = j + 1;
            while (i < n && isBlank(text[i]))
                ++i;
            if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
                attribute.quote = text[i];
                const int close = int(text.indexOf(attribute.quote, i + 1));
                if (close < 0)
                    return scan;
                attribute.value = text.mid(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const int valueStart = i;
                while (i < n && !isBlank(text[i]) && text[i] != QLatin1Char('>'))
                    ++i;
                attribute.value = text.mid(valueStart, i - valueStart);
                if (attribute.value.contains(QLatin1Char('<')))
                    return scan;
            }
        }
        attribute.end = i;
        scan.attributes << attribute;
    }
}

// The BODY attributes the dialog shows: name as written back, the marker
// its messages name, and where its value lives.
struct BodyAttribute {
    const char *name;
    const char *marker;
    QString DocumentFormat::*text;  // nullptr: a colour
    int color;
};

// In the order they are read.
const QList<BodyAttribute> &bodyAttributes()
{
    static const QList<BodyAttribute> list = {
        {"BGCOLOR", "BGCOLOR=\"", nullptr, BodyColor::BgColor},
        {"onLoad", "onLoad=\"", &DocumentFormat::onLoad, -1},
        {"VLINK", "VLINK=\"", nullptr, BodyColor::VLink},
        {"ALINK", "ALINK=\"", nullptr, BodyColor::ALink},
        {"TEXT", "TEXT=\"", nullptr, BodyColor::Text},
        {"LINK", " LINK=\"", nullptr, BodyColor::Link},
        {"BACKGROUND", " BACKGROUND=\"", &DocumentFormat::bgGraphic, -1},
    };
    return list;
}

QString &bodyValue(DocumentFormat &values, const BodyAttribute &attribute)
{
    return attribute.text ? values.*attribute.text : values.colors[size_t(attribute.color)];
}

const TagAttribute *attributeNamed(const TagScan &scan, const QString &name)
{
    for (const TagAttribute &attribute : scan.attributes)
        if (attribute.name.compare(name, Qt::CaseInsensitive) == 0)
            return &attribute;
    return nullptr;
}

// ---- METAs in the dialog's own form ----

// Where the quoted value that a marker opens ends, and whether the tag
// ends right after it, at its own ">" or "/>".
struct MetaTag {
    enum State { Absent, Read, NotClosed };
    State state = Absent;
    int start = -1;     // the marker
    int quote = -1;     // the quote that closes the value
    int end = -1;       // just after the tag's ">"
    QString value;      // as written in the page
};

// The tag's own end when nothing but blanks and an optional "/" follow the
// position; -1 otherwise.
int closingAt(const QString &text, int from)
{
    int i = from;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (i < text.size() && text[i] == QLatin1Char('/'))
        ++i;
    return i < text.size() && text[i] == QLatin1Char('>') ? i + 1 : -1;
}

// The first META of the marker that is in the dialog's form: the marker,
// the value to its closing quote, and the tag's end. A META whose value
// never closes (or holds a "<" after its first character) is not closed;
// one with more after its value (another attribute) is not the dialog's
// and is passed over, as a META the marker does not match is.
MetaTag findMeta(const QString &text, const QString &marker)
{
    MetaTag meta;
    int from = 0;
    for (;;) {
        const int at = find(text, marker, from);
        if (at < 0)
            return meta;
        const int valueStart = at + int(marker.size());
        const int quote = int(text.indexOf(QLatin1Char('"'), valueStart));
        const QString value = quote < 0 ? QString() : text.mid(valueStart, quote - valueStart);
        if (quote < 0 || value.indexOf(QLatin1Char('<'), 1) >= 0) {
            meta.state = MetaTag::NotClosed;
            return meta;
        }
        const int end = closingAt(text, quote + 1);
        if (end >= 0) {
            meta = {MetaTag::Read, at, quote, end, value};
            return meta;
        }
        const TagScan rest = scanTag(text, quote + 1);
        if (rest.end < 0) {
            meta.state = MetaTag::NotClosed;
            return meta;
        }
        from = rest.end + 1;
    }
}

// The never-cache META, with or without "/" before its ">": its start and
// just after its end; start -1 when the page has none.
std::pair<int, int> findNeverCache(const QString &text)
{
    for (int at = find(text, NeverCacheStart); at >= 0; at = find(text, NeverCacheStart, at + 1)) {
        const int end = closingAt(text, at + int(NeverCacheStart.size()));
        if (end >= 0)
            return {at, end};
    }
    return {-1, -1};
}

// ---- Reading ----

class Reader {
public:
    explicit Reader(const QString &text) : m_text(text) {}

    FormatReading read()
    {
        DocumentFormat &v = m_reading.values;
        v.author = readMeta(AuthorMarker);
        v.generator = readMeta(GeneratorMarker);
        v.description = readMeta(DescriptionMarker);
        v.keywords = readMeta(KeywordsMarker);
        v.neverCache = findNeverCache(m_text).first >= 0;
        readRedirect();
        readBody();
        if (find(m_text, TitleStart) < 0)
            m_reading.problems << FormatProblem{FormatProblem::NoTitle, QString()};
        else
            v.title = extract(TitleStart, TitleEnd);
        readBaseFont();
        return m_reading;
    }

private:
    // The text after the start marker up to the end marker; "" and a
    // problem when the end is missing or a "<" lies inside.
    QString extract(const QString &start, const QString &end, const QString &in)
    {
        const int at = find(in, start);
        if (at < 0)
            return {};
        const int from = at + int(start.size());
        const int close = find(in, end, from);
        if (close >= 0) {
            const QString value = in.mid(from, close - from);
            if (value.indexOf(QLatin1Char('<'), 1) < 0)
                return value;
        }
        notClosed(start);
        return {};
    }
    QString extract(const QString &start, const QString &end) { return extract(start, end, m_text); }

    // The value of the marker's META as its box shows it; "" without one.
    QString readMeta(const QString &marker)
    {
        const MetaTag meta = findMeta(m_text, marker);
        if (meta.state == MetaTag::NotClosed)
            notClosed(marker);
        return meta.state == MetaTag::Read ? typedValue(meta.value) : QString();
    }

    void notClosed(const QString &marker) { m_reading.problems << FormatProblem{FormatProblem::NotClosed, marker}; }

    void readRedirect()
    {
        const QString content = readMeta(RedirectMarker);
        if (content.isEmpty())
            return;
        DocumentFormat &v = m_reading.values;
        const int semicolon = int(content.indexOf(QLatin1Char(';')));
        if (semicolon < 0) {
            v.delay = content;
            return;
        }
        v.delay = content.left(semicolon);
        const int url = find(content, QStringLiteral("URL="));
        if (url >= 0) {
            v.target = content.mid(url + 4);
        } else {
            int from = semicolon + 1;
            while (from < content.size() && isBlank(content[from]))
                ++from;
            v.target = content.mid(from);
        }
    }

    void readBody()
    {
        const int at = find(m_text, BodyStart);
        if (at < 0)
            return;
        const TagScan scan = scanTag(m_text, at + int(BodyStart.size()));
        if (scan.end < 0) {
            notClosed(BodyStart);
            return;
        }
        m_reading.bodyStart = at;
        for (const BodyAttribute &known : bodyAttributes()) {
            const QString name = QLatin1String(known.name);
            for (const TagAttribute &attribute : scan.attributes) {
                if (attribute.name.compare(name, Qt::CaseInsensitive) != 0 || attribute.quote != QLatin1Char('"'))
                    continue;
                if (attribute.value.indexOf(QLatin1Char('<'), 1) >= 0)
                    notClosed(QLatin1String(known.marker));
                else if (!attribute.value.isEmpty())
                    bodyValue(m_reading.values, known) = typedValue(attribute.value);
                break;
            }
        }
    }

    void readBaseFont()
    {
        const int at = find(m_text, BaseFontFace);
        if (at < 0)
            return;
        const TagScan scan = scanTag(m_text, at + int(BaseFontStart.size()));
        const TagAttribute *face = attributeNamed(scan, QStringLiteral("FACE"));
        if (scan.end < 0 || !face || face->value.indexOf(QLatin1Char('<'), 1) >= 0) {
            notClosed(BaseFontFace);
            return;
        }
        m_reading.values.baseFont = typedValue(face->value);
    }

    const QString &m_text;
    FormatReading m_reading;
};

// ---- Rewriting ----

class Writer {
public:
    Writer(const QString &text, int caret) : m_text(text), m_caret(caret) {}

    FormatRewrite write(const DocumentFormat &v)
    {
        replaceMeta(buildMetaA(v), AuthorMarker);
        replaceMeta(buildMetaD(v), DescriptionMarker);
        replaceMeta(buildMetaG(v), GeneratorMarker);
        replaceMeta(buildMetaK(v), KeywordsMarker);
        replaceMeta(buildMetaR(v), RedirectMarker);
        replaceBody(v);
        replaceTitle(buildTitle(v));
        setBaseFont(v.baseFont);
        setNeverCache(v.neverCache);
        return {m_text, m_caret, m_steps};
    }

private:
    void replace(int at, int length, const QString &with)
    {
        m_steps.push_back({at, at + length, with});
        m_text.replace(at, length, with);
        m_caret = at + int(with.size());
    }

    // At the top of the document, on a line of its own.
    void putFirst(const QString &tag) { replace(0, 0, tag + LineBreak); }

    // In place over the span that was read, the tag keeping its own ending
    // (">" or "/>"); an emptied one goes with the line break after it,
    // when it has one.
    void replaceMeta(const QString &tag, const QString &marker)
    {
        const MetaTag meta = findMeta(m_text, marker);
        if (meta.state == MetaTag::NotClosed)
            return;  // not a tag the dialog read: left as it is
        if (meta.state == MetaTag::Absent) {
            const int head = find(m_text, HeadTag);
            if (head >= 0) {
                m_caret = head + int(HeadTag.size());
                if (!tag.isEmpty())
                    replace(m_caret, 0, LineBreak + tag);
            } else {
                m_caret = 0;
                if (!tag.isEmpty())
                    putFirst(tag);
            }
            return;
        }
        if (tag.isEmpty()) {
            int end = meta.end;
            if (end < m_text.size() && m_text[end] == LineBreak)
                ++end;
            replace(meta.start, end - meta.start, tag);
            return;
        }
        // The new tag (it ends in '">') up to its value's closing quote,
        // then the old tag's own ending.
        const QString ending = m_text.mid(meta.quote + 1, meta.end - meta.quote - 1);
        replace(meta.start, meta.end - meta.start, tag.chopped(1) + ending);
    }

    void replaceBody(const DocumentFormat &v)
    {
        const int at = find(m_text, BodyStart);
        const int inner = at + int(BodyStart.size());
        const TagScan scan = at >= 0 ? scanTag(m_text, inner) : TagScan();
        if (scan.end < 0) {
            putFirst(buildBody(v));
            return;
        }
        replace(at, scan.end + 1 - at, buildBody(v, m_text.mid(inner, scan.end - inner)));
    }

    void replaceTitle(const QString &tag)
    {
        const int start = find(m_text, TitleStart);
        const int end = start >= 0 ? find(m_text, TitleEnd, start) : -1;
        if (end < 0)
            putFirst(tag);
        else
            replace(start, end + int(TitleEnd.size()) - start, tag);
    }

    // The face alone changes; the tag's other attributes stay. A page
    // without a BASEFONT gets one on the line after its BODY tag.
    void setBaseFont(const QString &face)
    {
        if (face == FormatText::NotApplicable)
            return;
        const QString faceAttribute = QStringLiteral("FACE=\"") + attributeValue(face) + QLatin1Char('"');
        const int at = find(m_text, BaseFontStart);
        if (at < 0) {
            const int body = find(m_text, BodyStart);
            const TagScan scan = scanTag(m_text, body + int(BodyStart.size()));
            const int bodyEnd = scan.end >= 0 ? scan.end : find(m_text, QStringLiteral(">"), body);
            replace(bodyEnd + 1, 0, LineBreak + BaseFontStart + QLatin1Char(' ') + faceAttribute + QLatin1Char('>'));
            return;
        }
        const int inner = at + int(BaseFontStart.size());
        const TagScan scan = scanTag(m_text, inner);
        if (const TagAttribute *old = attributeNamed(scan, QStringLiteral("FACE")))
            replace(old->start, old->end - old->start, faceAttribute);
        else
            replace(inner, 0, QLatin1Char(' ') + faceAttribute);
        // As when the whole tag is written: the caret after it.
        const int end = scanTag(m_text, inner).end;
        if (end >= 0)
            m_caret = end + 1;
    }

    void setNeverCache(bool wanted)
    {
        const auto [at, end] = findNeverCache(m_text);
        if (!wanted && at >= 0) {
            replace(at, end - at, QString());
        } else if (wanted && at < 0) {
            const int head = find(m_text, HeadTag);
            if (head >= 0)
                replace(head + int(HeadTag.size()), 0, LineBreak + NeverCacheTag);
            else
                putFirst(NeverCacheTag);
        }
    }

    QString m_text;
    int m_caret;
    std::vector<FileEdit> m_steps;
};

QString metaTag(const QString &marker, const QString &content)
{
    return content.isEmpty() ? QString() : marker + attributeValue(content) + MetaEnd;
}

bool shown(const QString &value, const QString &placeholder)
{
    return !value.isEmpty() && value != placeholder;
}

} // namespace

FormatReading readDocumentFormat(const QString &text)
{
    return Reader(text).read();
}

QString formatProblemText(const FormatProblem &problem)
{
    if (problem.kind == FormatProblem::NotClosed)
        return problem.marker + QStringLiteral(" is not closed properly. Operation aborted");
    return QStringLiteral("There are no <TITLE></TITLE> tags in this document.\r\n"
                          "All HTML files must have a title\r\n\r\n"
                          "Your new title will appear wherever your \r\n"
                          "cursor is located at this time.  You will have to cut \r\n"
                          "and paste it into the <HEAD> section manually.");
}

QString formatProblemTitle(const FormatProblem &problem)
{
    return problem.kind == FormatProblem::NotClosed ? QStringLiteral("Tag not closed")
                                                    : QStringLiteral("Formatting error encountered");
}

FormatRewrite rewriteDocumentFormat(const QString &text, const DocumentFormat &values, int caret)
{
    return Writer(text, caret).write(values);
}

bool redirectComplete(const DocumentFormat &values)
{
    return values.target.isEmpty() == values.delay.isEmpty();
}

QString buildMetaA(const DocumentFormat &values)
{
    return metaTag(AuthorMarker, values.author);
}

QString buildMetaG(const DocumentFormat &values)
{
    return metaTag(GeneratorMarker, values.generator);
}

QString buildMetaD(const DocumentFormat &values)
{
    return metaTag(DescriptionMarker, values.description);
}

QString buildMetaK(const DocumentFormat &values)
{
    return metaTag(KeywordsMarker, values.keywords);
}

QString buildMetaR(const DocumentFormat &values)
{
    if (values.target.isEmpty())
        return {};
    return metaTag(RedirectMarker, values.delay + QStringLiteral("; URL=") + values.target);
}

QString buildTitle(const DocumentFormat &values)
{
    return TitleStart + values.title + TitleEnd;
}

QString buildBody(const DocumentFormat &values, const QString &oldAttributes)
{
    QString tag = BodyStart;
    QStringList written;
    auto add = [&](const char *name, const QString &value) {
        tag += QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + attributeValue(value) + QLatin1Char('"');
        written << QLatin1String(name);
    };
    if (shown(values.bgGraphic, FormatText::None))
        add("BACKGROUND", values.bgGraphic);
    const char *colorNames[] = {"TEXT", "LINK", "VLINK", "ALINK", "BGCOLOR"};
    for (int i = 0; i < BodyColor::Count; ++i)
        if (values.colors[size_t(i)] != FormatText::NotApplicable)
            add(colorNames[i], values.colors[size_t(i)]);
    if (shown(values.onLoad, FormatText::None))
        add("onLoad", values.onLoad);

    // What the dialog read (a filled, double-quoted attribute it shows) or
    // has just written goes; everything else stays as the author wrote it.
    const TagScan old = scanTag(oldAttributes + QLatin1Char('>'), 0);
    for (const TagAttribute &attribute : old.attributes) {
        bool dialogs = written.contains(attribute.name, Qt::CaseInsensitive);
        for (const BodyAttribute &known : bodyAttributes())
            if (attribute.quote == QLatin1Char('"') && !attribute.value.isEmpty() && attribute.name.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0)
                dialogs = true;
        if (!dialogs)
            tag += QLatin1Char(' ') + oldAttributes.mid(attribute.start, attribute.end - attribute.start);
    }
    return tag + QLatin1Char('>');
}

#pragma once
// The HTML text the benchmarks work on: a page's head, then the given rows
// over and over until the text has the size asked for, then the page's end.

#include <QByteArray>
#include <QList>

inline QByteArray makeBenchHtml(qint64 bytes, const QList<QByteArray> &rows)
{
    QByteArray html;
    html.reserve(bytes + 256);
    html += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n<HTML>\r\n<HEAD>\r\n"
            "<TITLE>Benchmark page</TITLE>\r\n</HEAD>\r\n<BODY BGCOLOR=\"#FFFFFF\">\r\n";
    for (qsizetype i = 0; html.size() < bytes; ++i)
        html += rows.at(i % rows.size());
    html += "</BODY>\r\n</HTML>\r\n";
    return html;
}

// A page of the usual HTML rows: paragraphs, a table with accented
// letters, links, blank lines; CR LF line ends.
inline QByteArray makeBenchPage(qint64 bytes)
{
    return makeBenchHtml(bytes, {
        "<P>Lorem ipsum dolor sit amet, <B>consectetur</B> adipiscing elit, sed do eiusmod tempor.</P>\r\n",
        "<TABLE BORDER=\"1\"><TR><TD>caf\xC3\xA9</TD><TD>na\xC3\xAFve &amp; r\xC3\xA9sum\xC3\xA9</TD></TR></TABLE>\r\n",
        "\t<A HREF=\"http://www.example.com/path/to/page.html\">A link to somewhere else</A><BR>\r\n",
        "\r\n",
    });
}

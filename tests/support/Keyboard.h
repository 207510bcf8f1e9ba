#pragma once
// Keys pressed as the user presses them: they go to whichever widget has
// the keyboard focus, wherever that is, not to a widget the test names.

#include <QApplication>
#include <QTest>
#include <QWidget>

inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focused = QApplication::focusWidget();
    QVERIFY2(focused, "no widget has the keyboard");
    QTest::keyClick(focused, key, modifiers);
}

inline void typeText(const QString &text)
{
    QWidget *focused = QApplication::focusWidget();
    QVERIFY2(focused, "no widget has the keyboard");
    QTest::keyClicks(focused, text);
}

#pragma once

#include <QString>
#include <QStringView>

namespace zemko::ui {

// What an edit of a one-line editor put in, found by comparing the text before with the text
// after: the part [from, to) of the new text between their longest common start and their
// longest common end, and how many UTF-16 units of the text before it replaced. A surrogate pair
// is never split. An edit that only deleted has an empty inserted part.
struct Insertion {
    qsizetype from = 0;
    qsizetype to = 0;
    qsizetype replaced = 0;

    bool isEmpty() const { return to <= from; }
    qsizetype size() const { return to - from; }
};
Insertion insertionBetween(QStringView before, QStringView after);

// Puts `kept` in place of the inserted part of `text`; the cursor stays with the text after the
// inserted part, or within what was kept.
void replaceInserted(QString& text, int& cursor, Insertion& insertion, const QString& kept);

// True for the line breaks a copied cell or line ends with ("\n", "\r\n", "\r").
bool isLineBreak(QChar c);

// Leaves out the line breaks at either end of the inserted part: a cell copied from a
// spreadsheet ends with one, which no one-line box holds. A line break inside the inserted part
// stays, for the box to judge.
void dropEndLineBreaks(QString& text, int& cursor, Insertion& insertion);

} // namespace zemko::ui

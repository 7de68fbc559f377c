#pragma once

#include <QString>
#include <QStringList>

namespace zemko::test {

// What the program showed when an ordinary user started it (startAsOrdinaryUser).
struct StartSeen {
    bool ran = false;       // the child ran to its end and said what it saw
    int status = -1;        // what the program's run returned
    bool menuShown = false; // the main menu came up (the start went on)
    QStringList boxes;      // the texts of the message boxes, in order
    QStringList boxTitles;  // their titles
    QString output;         // everything the child wrote, for a failure's message
};

// Starts the program on programFolder as an ordinary user would (runAsOrdinaryUser): this test
// program run again, running the program's run with the message boxes recorded and the main
// menu, should it come up, closed at once. Every folder on the way must let that user through.
StartSeen startAsOrdinaryUser(const QString& programFolder);

} // namespace zemko::test

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLabel>

// Placeholder until the main window lands.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Cartilo"));
    QLabel placeholder(QStringLiteral("Cartilo"));
    placeholder.show();
    return application.exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A program run as a teacher's script runs it: a real process, with no display of any kind.

#include <QProcess>
#include <QString>
#include <QStringList>

struct TExecution
{
    // -1 when the program did not end in time or did not end normally.
    int statut = -1;
    QString sortie;
    QString erreurs;
};

// This process's environment, less anything that would give a program a display.
inline QProcessEnvironment EnvironnementSansAffichage()
{
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environnement.remove(QString::fromLatin1(variable));
    return environnement;
}

// Waits for a started program to end, and what it gave.
inline TExecution AttendreExecution(QProcess& processus, int delaiMs)
{
    TExecution execution;
    if (!processus.waitForFinished(delaiMs))
        return execution;
    execution.statut = processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1;
    execution.sortie = QString::fromUtf8(processus.readAllStandardOutput());
    execution.erreurs = QString::fromUtf8(processus.readAllStandardError());
    return execution;
}

inline TExecution
ExecuterSansAffichage(const QString& programme, const QStringList& arguments, int delaiMs = 60000,
                      const QProcessEnvironment& environnement = EnvironnementSansAffichage())
{
    QProcess processus;
    processus.setProcessEnvironment(environnement);
    processus.start(programme, arguments);
    return AttendreExecution(processus, delaiMs);
}

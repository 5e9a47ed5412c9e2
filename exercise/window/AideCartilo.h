// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QTextBrowser;

// The help file's name for an executable: same folder and base name, extension ".hlp".
QString NomFichierAide(const QString& executable);

// The installed data folders that may hold the help file, most specific first: the data folder
// beside the executable's prefix, the one chosen at build time, then the user's and system's.
QStringList DossiersAide(const QString& executable);

// The file to show: `chemin` when it exists, else a file of the same name in one of `dossiers`;
// empty when there is none.
QString TrouverFichierAide(const QString& chemin, const QStringList& dossiers);

// The program's own help viewer: a window beside the exercise showing the French help file.
class TAideFenetre : public QDialog
{
    Q_OBJECT

public:
    explicit TAideFenetre(QWidget* parent = nullptr);

    // Shows the contents of the file; false when it cannot be read.
    bool Ouvrir(const QString& fichier);
    QString Fichier() const { return m_fichier; }
    QTextBrowser* Texte() const { return m_texte; }

private:
    void TenirDansLEcran();

    QTextBrowser* m_texte;
    QString m_fichier;
};

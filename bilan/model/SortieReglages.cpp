// SPDX-License-Identifier: GPL-3.0-or-later
#include "SortieReglages.h"

#include <scores/store/CheminAffichable.h>
#include <scores/store/ErreurFichier.h>
#include <scores/store/ReglagesCartilo.h>

namespace {
// Writes the class settings when some are given, then reports the settings file as text.
// ProduireReglages reads the file back after writing, so the report shows what the file yields
// rather than what was asked for. Each setting goes through ligneReglage, which marks the values
// that come from the defaults.
QString ligneReglage(const QString& cle, const QString& valeur, bool regle)
{
    return QStringLiteral("%1 = %2%3\n")
        .arg(cle, valeur, regle ? QString() : QStringLiteral(" (par défaut)"));
}

QString etatDuFichier(const TLectureReglagesClasse& lecture)
{
    switch (lecture.etat) {
    case TEtatReglagesClasse::Absent:
        return QStringLiteral("absent");
    case TEtatReglagesClasse::Lu:
        return QStringLiteral("lu");
    case TEtatReglagesClasse::Ignore:
        // Only an ignored file carries its reason into the text, added after the switch.
        break;
    }
    return QStringLiteral("ignoré : ") + lecture.raison;
}
} // namespace

TSortieCsv ProduireReglages(const QString& dossier, const TValeursCartilo& voulus)
{
    TSortieCsv sortie;
    // With no value set, the command only reads and the file is left untouched.
    if (voulus != TValeursCartilo()) {
        try {
            EcrireReglagesClasse(dossier, voulus);
        } catch (const ErreurFichier& erreur) {
            // Returning here leaves standard output empty, so a failed write never comes with a
            // settings report.
            sortie.statut = 1;
            sortie.erreurs = NomProgrammeBilan + QStringLiteral(" : ") + erreur.Message() + '\n';
            return sortie;
        }
    }
    const TLectureReglagesClasse lecture = LireReglagesClasse(dossier);
    const TValeursCartilo& lues = lecture.valeurs;
    const TReglagesCartilo defaut;
    QString texte =
        QStringLiteral("Réglages de la classe : %1 — %2\n")
            .arg(CheminAffichable(CheminReglagesClasse(dossier)), etatDuFichier(lecture));
    texte += ligneReglage(QStringLiteral("Coach"),
                          lues.coaching.value_or(defaut.coaching) ? QStringLiteral("oui")
                                                                  : QStringLiteral("non"),
                          lues.coaching.has_value());
    // The value and its mark come from the same optional: an unset level prints the default
    // followed by «(par défaut)», while a level set to that same number prints without it.
    texte +=
        ligneReglage(QStringLiteral("Niveau"), QString::number(lues.niveau.value_or(defaut.niveau)),
                     lues.niveau.has_value());
    texte += ligneReglage(QStringLiteral("Mode"),
                          lues.lecture.value_or(defaut.lecture) ? QStringLiteral("lire")
                                                                : QStringLiteral("marquer"),
                          lues.lecture.has_value());
    // Converted to the system's local encoding, as the text is meant for standard output.
    sortie.sortie = texte.toLocal8Bit();
    return sortie;
}

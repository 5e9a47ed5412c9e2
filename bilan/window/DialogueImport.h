// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The import's preview: one row per line of the list (new pupil with its proposed code, pupil
// already there, line that cannot be read), the texts the score file will cut, and the proposed
// codes, which the teacher may change. Nothing is written before «Créer les fiches».

#include <QDialog>
#include <bilan/model/ImportClasse.h>
#include <memory>

namespace Ui {
class DialogueImport;
}
class QTableWidgetItem;

class TDialogueImport : public QDialog
{
    Q_OBJECT

public:
    TDialogueImport(const QString& dossier, const QString& liste, TPlanImport plan,
                    QWidget* parent = nullptr);
    ~TDialogueImport() override;

    const TPlanImport& plan() const { return m_plan; }
    // What the last creation did, once «Créer les fiches» has run.
    const TResultatImport& resultat() const { return m_resultat; }

    // Columns of the table.
    enum TColonne
    {
        ColonneLigne,
        ColonneAction,
        ColonneNom,
        ColonnePrenom,
        ColonneClasse,
        ColonneCode,
        ColonneRemarque,
        NombreColonnes,
    };

public Q_SLOTS:
    void creerFiches();

private:
    void remplir();
    void codeModifie(QTableWidgetItem* item);
    void resumer();

    std::unique_ptr<Ui::DialogueImport> ui;
    QString m_dossier;
    QString m_liste;
    TPlanImport m_plan;
    TResultatImport m_resultat;
    bool m_remplissage = false;
};

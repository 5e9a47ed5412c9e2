// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogueFusion.h"

#include "ui_DialogueFusion.h"

#include <algorithm>
#include <bilan/model/FormatBilan.h>
#include <commun/RapportErreur.h>
#include <scores/store/FusionEleves.h>

namespace {
// Merges one pupil into another after a preview and a question. The constructor fills two lists
// with the same pupils and proposes a likely duplicate; fusionner() reads the two codes back, has
// ApercevoirFusion() look at the pair, and calls FusionnerEleves() after a «Oui». Both calls
// report a refusal as a text, empty when there is none.
const QString TitreFusion = QStringLiteral("Fusionner deux élèves");

// Each entry carries the pupil's code as its data, which codeChoisi() reads back. A code missing
// from the list gives -1, raised to 0: the first pupil is then chosen.
void remplir(QComboBox& liste, const QList<TEleveIdentifie>& eleves, const QString& choisi)
{
    for (const TEleveIdentifie& eleve : eleves)
        liste.addItem(QStringLiteral("%1 — %2").arg(eleve.code, TexteIdentite(eleve.identite)),
                      eleve.code);
    liste.setCurrentIndex(std::max(0, liste.findData(choisi)));
}

// The pupil to offer for merging into `garde` when none was chosen: one of the same name (the
// duplicate a mistyped code makes), else the first other pupil.
QString DoublonProbable(const QList<TEleveIdentifie>& eleves, const QString& garde)
{
    // `garde` may match nobody: names are then not compared, and the first pupil of the list is
    // offered.
    const auto gardee = std::find_if(eleves.begin(), eleves.end(),
                                     [&](const TEleveIdentifie& e) { return e.code == garde; });
    QString autre;
    for (const TEleveIdentifie& eleve : eleves) {
        if (eleve.code == garde)
            continue;
        // The class may be the mistyped part: it is left out.
        if (gardee != eleves.end() &&
            CleNoms(eleve.identite.nom, eleve.identite.prenom, {}) ==
                CleNoms(gardee->identite.nom, gardee->identite.prenom, {}))
            return eleve.code;
        if (autre.isEmpty())
            autre = eleve.code;
    }
    // Still empty when the list holds no pupil other than `garde`.
    return autre;
}
} // namespace

TDialogueFusion::TDialogueFusion(const QString& dossier, const QList<TEleveIdentifie>& eleves,
                                 const QString& garde, const QString& fusionne,
                                 TFonctionMessage message, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::DialogueFusion>()), m_dossier(dossier),
      m_message(std::move(message))
{
    ui->setupUi(this);
    // This list has to be filled first: the duplicate is sought for the pupil really chosen in it,
    // who is the first one when `garde` is empty.
    remplir(*ui->ComboGarde, eleves, garde);
    remplir(*ui->ComboFusionne, eleves,
            fusionne.isEmpty() ? DoublonProbable(eleves, codeChoisi(true)) : fusionne);
    connect(ui->BoutonFusionner, &QPushButton::clicked, this,
            EnSurete(this, &TDialogueFusion::fusionner));
    connect(ui->BoutonAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    ui->ComboFusionne->setFocus();
}

TDialogueFusion::~TDialogueFusion() = default;

QString TDialogueFusion::codeChoisi(bool garde) const
{
    return (garde ? ui->ComboGarde : ui->ComboFusionne)->currentData().toString();
}

void TDialogueFusion::fusionner()
{
    const QString garde = codeChoisi(true);
    const QString fusionne = codeChoisi(false);
    const TApercuFusion apercu = ApercevoirFusion(m_dossier, garde, fusionne);
    // An empty text also wipes the refusal left by an earlier try.
    ui->LabelRefus->setText(apercu.refus);
    if (!apercu.refus.isEmpty())
        return;
    const auto reponse =
        m_message(this, {TexteConfirmationFusion(garde, fusionne, apercu), TitreFusion,
                         QMessageBox::Question, QMessageBox::Yes | QMessageBox::No});
    if (reponse != QMessageBox::Yes)
        return;
    // The folder may have changed while the question was open, so a refusal is still possible
    // after a good preview.
    const TApercuFusion fusion = FusionnerEleves(m_dossier, garde, fusionne);
    if (fusion.refus.isEmpty())
        m_message(this, {TexteFusionFaite(garde, fusionne, fusion), TitreFusion,
                         QMessageBox::Information});
    else
        m_message(this, {fusion.refus, TitreFusion, QMessageBox::Warning});
    // Accepted after a refusal too, so that the caller reads the folder again.
    accept();
}

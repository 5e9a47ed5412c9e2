// SPDX-License-Identifier: GPL-3.0-or-later
#include "Inscrip.h"

#include "ui_Inscrip.h"

#include <QKeyEvent>
#include <commun/RapportErreur.h>
#include <scores/store/CodePage.h>
#include <scores/store/FichierScores.h>

namespace {
const QString texteRubriquesVides =
    QStringLiteral("\n\n     Il faut remplir les trois rubriques !     \n\n");
const QString texteFicheNonCreee = QStringLiteral("Problème avec ScoreInit");

bool estFlecheVerticale(int touche)
{
    return touche == Qt::Key_Up || touche == Qt::Key_Down;
}
} // namespace

TInscriptionForm::TInscriptionForm(TContexteDialogues contexte, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::InscriptionForm>()), m_contexte(std::move(contexte))
{
    ChargerImagesDialogues();
    ui->setupUi(this);
    SansBoutonsDeTitre(this);
    for (QLineEdit* boite : {ui->EditNom, ui->EditPrenom, ui->EditClasse})
        boite->installEventFilter(this);
    connect(ui->BitBtnOK, &QPushButton::clicked, this,
            EnSurete(this, &TInscriptionForm::BitBtnOKClick));
    ui->EditNom->setFocus();
}

TInscriptionForm::~TInscriptionForm() = default;

void TInscriptionForm::BitBtnOKClick()
{
    const QString nom = ui->EditNom->text();
    const QString prenom = ui->EditPrenom->text();
    const QString classe = ui->EditClasse->text();
    // Spaces count as an entry: only an empty box is refused.
    if (nom.isEmpty() || prenom.isEmpty() || classe.isEmpty()) {
        m_contexte.message(this, Avertissement(texteRubriquesVides));
        return;
    }
    TRegistre& registre = m_contexte.registre;
    TFicheEleve fiche = registre.FicheEleve;
    fiche.Nom = AnsiVersOem(nom);
    fiche.Prenom = AnsiVersOem(prenom);
    fiche.Classe = AnsiVersOem(classe);
    // A file that fails half-written throws: the dialog stays open and the pupil in memory is
    // still the one before.
    const bool creee = CreerFiche(registre.DossierScores, m_code, fiche);
    registre.FicheEleve = fiche;
    if (!creee)
        m_contexte.message(this, Avertissement(texteFicheNonCreee));
    accept();
}

bool TInscriptionForm::eventFilter(QObject* objet, QEvent* evenement)
{
    // Only moves the focus: nothing here can fail.
    if (evenement->type() == QEvent::KeyPress)
        return FormKeyDown(static_cast<QKeyEvent*>(evenement)->key());
    if (evenement->type() == QEvent::KeyRelease)
        return FormKeyUp(static_cast<QKeyEvent*>(evenement)->key());
    return QDialog::eventFilter(objet, evenement);
}

bool TInscriptionForm::FormKeyDown(int touche)
{
    // The buttons take no focus, so the focus chain is the three boxes.
    if (touche == Qt::Key_Down)
        focusNextChild();
    else if (touche == Qt::Key_Up)
        focusPreviousChild();
    return estFlecheVerticale(touche);
}

bool TInscriptionForm::FormKeyUp(int touche) const
{
    return estFlecheVerticale(touche);
}

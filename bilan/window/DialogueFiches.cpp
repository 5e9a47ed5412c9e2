// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogueFiches.h"

#include "ui_DialogueFiches.h"

#include <QPushButton>
#include <QRegularExpressionValidator>

// Collects the choices for a run of exercise sheets and returns them as one TChoixFiches. The
// constructor disables the groups of pupils that are not there; choix() then reads the widgets as
// they stand, once the dialog has been accepted. With no pupil shown, the sheets without a name
// are checked, so that the choice does not rest on a disabled button.
TDialogueFiches::TDialogueFiches(int affiches, bool selection, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::DialogueFiches>())
{
    ui->setupUi(this);
    ui->Boutons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Enregistrer en PDF…"));
    ui->Boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    // Ten digits at most: a seed is a 32-bit number.
    ui->EditGraine->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,10}")), ui->EditGraine));
    ui->RadioAffiches->setText(QStringLiteral("les élèves &affichés (%1 fiche%2)")
                                   .arg(affiches)
                                   .arg(affiches > 1 ? "s" : ""));
    ui->RadioAffiches->setEnabled(affiches > 0);
    ui->RadioSelection->setEnabled(selection);
    if (affiches == 0)
        ui->RadioSansNom->setChecked(true);
    connect(ui->Boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->Boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TDialogueFiches::~TDialogueFiches() = default;

TChoixFiches TDialogueFiches::choix() const
{
    TChoixFiches choix;
    // The list counts from 0 and the levels from 1: the first entry gives level 1.
    choix.niveau = ui->ComboNiveau->currentIndex() + 1;
    choix.lecture = ui->RadioLire->isChecked();
    choix.questions = ui->SpinQuestions->value();
    bool ok = false;
    // An empty text or a number above 4294967295 does not convert: graine then stays empty.
    const uint graine = ui->EditGraine->text().toUInt(&ok);
    if (ok)
        choix.graine = quint32(graine);
    choix.pour = ui->RadioSelection->isChecked() ? TChoixFiches::TPour::Selection
                 : ui->RadioSansNom->isChecked() ? TChoixFiches::TPour::SansNom
                                                 : TChoixFiches::TPour::Affiches;
    choix.corrigesALaFin = ui->CaseCorrigesALaFin->isChecked();
    return choix;
}

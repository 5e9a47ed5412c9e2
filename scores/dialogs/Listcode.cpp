// SPDX-License-Identifier: GPL-3.0-or-later
#include "Listcode.h"

#include "ui_Listcode.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <algorithm>
#include <commun/RapportErreur.h>
#include <scores/store/FichierScores.h>

namespace {
// Rows of the list, in pixels, whatever the font's own line height.
constexpr int hauteurArticle = 13;

bool avantSansCasse(const QString& a, const QString& b)
{
    const int ordre = a.compare(b, Qt::CaseInsensitive);
    // Two spellings of one code keep a fixed order.
    return ordre != 0 ? ordre < 0 : a < b;
}
} // namespace

TListeCodesForm::TListeCodesForm(const TContexteDialogues& contexte, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::ListeCodesForm>())
{
    ChargerImagesDialogues();
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    MettreChasseFixe(ui->ListBoxCodes);
    // The keys typed in the list search the codes themselves; Enter takes the highlighted one.
    ui->ListBoxCodes->installEventFilter(this);
    AjusterAuTexte(ui->Label1);
    connect(ui->BitBtnOK, &QPushButton::clicked, this,
            EnSurete(this, &TListeCodesForm::BitBtnOKClick));
    connect(ui->ListBoxCodes, &QListWidget::itemDoubleClicked, this,
            EnSurete(this, &TListeCodesForm::BitBtnOKClick));
    FormCreate(contexte.registre.DossierScores);
}

TListeCodesForm::~TListeCodesForm() = default;

void TListeCodesForm::FormCreate(const QString& dossierScores)
{
    ui->ListBoxCodes->clear();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto curseurNormal = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    QStringList codes = ListerCodes(dossierScores);
    std::sort(codes.begin(), codes.end(), avantSansCasse);
    for (const QString& code : codes) {
        auto* article = new QListWidgetItem(code, ui->ListBoxCodes);
        article->setSizeHint(QSize(0, hauteurArticle));
    }
}

std::optional<QString> TListeCodesForm::CodeChoisi() const
{
    const QList<QListWidgetItem*> choix = ui->ListBoxCodes->selectedItems();
    if (choix.isEmpty())
        return std::nullopt;
    return choix.first()->text().left(LongueurMaxCode);
}

bool TListeCodesForm::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == ui->ListBoxCodes && evenement->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(evenement)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            PrendreCodeEnEvidence();
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

// The code with the keyboard's mark is the one the pupil sees chosen, selected or not.
void TListeCodesForm::PrendreCodeEnEvidence()
{
    if (QListWidgetItem* enEvidence = ui->ListBoxCodes->currentItem())
        enEvidence->setSelected(true);
    BitBtnOKClick();
}

// The label keeps its place and width and grows down to show all its lines, whatever the font.
void TListeCodesForm::AjusterAuTexte(QLabel* etiquette)
{
    const int hauteur = etiquette->heightForWidth(etiquette->width());
    if (hauteur > etiquette->height())
        etiquette->resize(etiquette->width(), hauteur);
}

void TListeCodesForm::BitBtnOKClick()
{
    if (CodeChoisi())
        accept();
    else
        reject();
}

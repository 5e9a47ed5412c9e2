// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every message box of the program is built and shown here: its buttons read in French whatever
// translations Qt finds, it is at least as wide as its title, and it can keep places of the
// screen in view (the marks on the map behind a notice).
//
//     const auto reponse = AfficherMessage(this, {texte, titre, QMessageBox::Question,
//                                                 QMessageBox::Ok | QMessageBox::Cancel});

#include <QList>
#include <QMessageBox>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

// The buttons' texts; "&" marks the Alt shortcut.
namespace TexteBouton {
inline const QString Ok = QStringLiteral("OK");
inline const QString Annuler = QStringLiteral("&Annuler");
inline const QString Oui = QStringLiteral("&Oui");
inline const QString Non = QStringLiteral("&Non");
inline const QString Fermer = QStringLiteral("&Fermer");
} // namespace TexteBouton

// Room left above a window for a window manager's title bar, which cannot be measured before the
// window is on the screen, and around it for its border.
constexpr int HauteurBarreDeTitre = 32;
constexpr int BordDeCadre = 4;

// The French text of a standard button; empty for a button no box of the program uses.
QString TexteBoutonFrancais(QMessageBox::StandardButton bouton);

// One modal message: text (shown as plain text, "\n" starts a new line), title, icon, buttons.
struct TMessage
{
    QString texte;
    QString titre;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QMessageBox::StandardButtons boutons = QMessageBox::Ok;
    // Places of the screen, in global coordinates, that the box leaves in view when it can.
    QList<QRect> aLaisserVoir = {};
};

// Shows a message owned by `proprietaire` (nullptr: the application) and returns the button
// pressed. Tests replace it to read and answer the messages.
using TFonctionMessage =
    std::function<QMessageBox::StandardButton(QWidget* proprietaire, const TMessage& message)>;

// The box of a message, built but not shown.
std::unique_ptr<QMessageBox> ConstruireBoite(QWidget* proprietaire, const TMessage& message);

// The real message box, modal; returns the button pressed (Escape gives the Cancel or No button,
// or OK when it is the only one).
QMessageBox::StandardButton AfficherMessage(QWidget* proprietaire, const TMessage& message);

// The warning box with the title "Avertissement" and a single OK button.
TMessage Avertissement(const QString& texte);

// Where a box goes, as its frame on the screen: `centree` when it covers none of `aLaisserVoir`,
// else the nearest place inside `ecran`, moved up, down, left or right just past the places, that
// covers none; when there is none, the place that covers least of them.
QRect PlacerBoite(const QRect& centree, const QList<QRect>& aLaisserVoir, const QRect& ecran);

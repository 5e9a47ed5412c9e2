# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the pupil dialogs' pictures as PNG files beside this script.

Only the standard library is used, so the pictures can be redrawn anywhere:
    python3 resources/dialogs/dessiner_icones.py
Each picture is a list of simple shapes painted in order, 4 x 4 supersampled.
"""
import math
import os
import struct
import zlib

SURECHANTILLON = 4


def png(largeur, hauteur, pixels):
    """Encodes rows of (r, g, b, a) tuples as a PNG file's bytes."""
    brut = b"".join(b"\0" + bytes(c for pixel in ligne for c in pixel) for ligne in pixels)

    def bloc(nature, donnees):
        corps = nature + donnees
        return struct.pack(">I", len(donnees)) + corps + struct.pack(">I", zlib.crc32(corps))

    entete = struct.pack(">IIBBBBB", largeur, hauteur, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + bloc(b"IHDR", entete)
            + bloc(b"IDAT", zlib.compress(brut, 9)) + bloc(b"IEND", b""))


def disque(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def anneau(cx, cy, r, epaisseur):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= epaisseur / 2


def rectangle(x0, y0, x1, y1, rayon=0.0):
    def dedans(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + rayon - x, 0, x - (x1 - rayon))
        dy = max(y0 + rayon - y, 0, y - (y1 - rayon))
        return dx * dx + dy * dy <= rayon * rayon
    return dedans


def trait(points, epaisseur):
    """A polyline with round joins."""
    segments = list(zip(points, points[1:]))

    def distance(x, y, a, b):
        (ax, ay), (bx, by) = a, b
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
        return math.hypot(x - ax - t * vx, y - ay - t * vy)

    return lambda x, y: any(distance(x, y, a, b) <= epaisseur / 2 for a, b in segments)


def polygone(sommets):
    def dedans(x, y):
        interieur = False
        for (ax, ay), (bx, by) in zip(sommets, sommets[1:] + sommets[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                interieur = not interieur
        return interieur
    return dedans


def dessiner(taille, formes):
    """formes: list of (test, (r, g, b)) painted in order; returns RGBA rows."""
    lignes = []
    pas = 1.0 / SURECHANTILLON
    for py in range(taille):
        ligne = []
        for px in range(taille):
            somme = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SURECHANTILLON):
                for sx in range(SURECHANTILLON):
                    x, y = px + (sx + 0.5) * pas, py + (sy + 0.5) * pas
                    couleur = None
                    for dedans, teinte in formes:
                        if dedans(x, y):
                            couleur = teinte
                    if couleur is not None:
                        for i in range(3):
                            somme[i] += couleur[i]
                        somme[3] += 1
            n = somme[3]
            if n == 0:
                ligne.append((0, 0, 0, 0))
            else:
                ligne.append(tuple(round(c / n) for c in somme[:3])
                             + (round(255 * n / SURECHANTILLON ** 2),))
        lignes.append(ligne)
    return lignes


CONTOUR = (40, 40, 60)
BLANC = (255, 255, 255)

ICONES = {
    # A pupil: head and shoulders.
    "eleve.png": (32, [
        (rectangle(4, 19, 28, 31, 8), CONTOUR),
        (rectangle(5.5, 20.5, 26.5, 30, 7), (60, 110, 200)),
        (polygone([(13, 20.5), (19, 20.5), (16, 25)]), BLANC),
        (disque(16, 11, 8), CONTOUR),
        (disque(16, 11, 6.6), (250, 205, 160)),
        (polygone([(9, 10), (11, 5), (16, 3.8), (21, 5), (23, 10), (16, 7.5)]), (120, 70, 30)),
        (disque(13.3, 12, 0.9), CONTOUR),
        (disque(18.7, 12, 0.9), CONTOUR),
        (trait([(13.5, 15), (16, 16.3), (18.5, 15)], 1.0), CONTOUR),
    ]),
    # A key, for the pupil's code.
    "cle.png": (32, [
        (anneau(10, 11, 6, 4.8), CONTOUR),
        (anneau(10, 11, 6, 2.8), (235, 185, 40)),
        (trait([(14.5, 15.5), (26, 27)], 5.0), CONTOUR),
        (trait([(20, 21.5), (16.5, 25)], 4.4), CONTOUR),
        (trait([(24, 25), (21, 28)], 4.4), CONTOUR),
        (trait([(14.5, 15.5), (26, 27)], 3.0), (235, 185, 40)),
        (trait([(20, 21.5), (17, 24.5)], 2.4), (235, 185, 40)),
        (trait([(24, 25), (21.5, 27.5)], 2.4), (235, 185, 40)),
    ]),
    # A sheet with a green plus: a new pupil.
    "inscription.png": (32, [
        (rectangle(4, 2, 24, 29, 1.5), CONTOUR),
        (rectangle(5.5, 3.5, 22.5, 27.5, 1), BLANC),
        (trait([(8.5, 9), (19.5, 9)], 1.4), (150, 150, 170)),
        (trait([(8.5, 13), (19.5, 13)], 1.4), (150, 150, 170)),
        (trait([(8.5, 17), (15, 17)], 1.4), (150, 150, 170)),
        (disque(23, 23, 8), CONTOUR),
        (disque(23, 23, 6.6), (40, 160, 60)),
        (trait([(23, 19), (23, 27)], 2.6), BLANC),
        (trait([(19, 23), (27, 23)], 2.6), BLANC),
    ]),
    # A folder: the scores folder's codes.
    "dossier.png": (32, [
        (polygone([(2, 7), (12, 7), (15, 10), (30, 10), (30, 27), (2, 27)]), CONTOUR),
        (polygone([(3.5, 8.5), (11.4, 8.5), (14.4, 11.5), (28.5, 11.5), (28.5, 25.5),
                   (3.5, 25.5)]), (215, 160, 40)),
        (polygone([(3.5, 14), (28.5, 14), (28.5, 25.5), (3.5, 25.5)]), (245, 200, 80)),
    ]),
    # A table of scores.
    "scores.png": (32, [
        (rectangle(3, 4, 29, 28, 1.5), CONTOUR),
        (rectangle(4.5, 5.5, 27.5, 26.5, 1), BLANC),
        (rectangle(4.5, 5.5, 27.5, 10, 0), (0, 128, 128)),
        (rectangle(4.5, 10, 9, 26.5, 0), (255, 240, 90)),
        (trait([(4.5, 15.5), (27.5, 15.5)], 1.0), (150, 150, 170)),
        (trait([(4.5, 21), (27.5, 21)], 1.0), (150, 150, 170)),
        (trait([(19, 10), (19, 26.5)], 1.0), (150, 150, 170)),
    ]),
    # Button glyphs.
    "ok.png": (20, [
        (trait([(3.5, 10.5), (8, 15), (16.5, 4.5)], 4.2), (20, 90, 30)),
        (trait([(3.5, 10.5), (8, 15), (16.5, 4.5)], 2.6), (50, 170, 60)),
    ]),
    "annuler.png": (20, [
        (trait([(4.5, 4.5), (15.5, 15.5)], 4.2), (120, 20, 20)),
        (trait([(15.5, 4.5), (4.5, 15.5)], 4.2), (120, 20, 20)),
        (trait([(4.5, 4.5), (15.5, 15.5)], 2.6), (215, 45, 45)),
        (trait([(15.5, 4.5), (4.5, 15.5)], 2.6), (215, 45, 45)),
    ]),
    "lister.png": (20, [
        (disque(4, 5, 1.8), (60, 110, 200)),
        (disque(4, 10, 1.8), (60, 110, 200)),
        (disque(4, 15, 1.8), (60, 110, 200)),
        (trait([(8, 5), (17, 5)], 2.0), CONTOUR),
        (trait([(8, 10), (17, 10)], 2.0), CONTOUR),
        (trait([(8, 15), (17, 15)], 2.0), CONTOUR),
    ]),
}


def main():
    dossier = os.path.dirname(os.path.abspath(__file__))
    for nom, (taille, formes) in ICONES.items():
        with open(os.path.join(dossier, nom), "wb") as fichier:
            fichier.write(png(taille, taille, dessiner(taille, formes)))


if __name__ == "__main__":
    main()

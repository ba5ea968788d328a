#pragma once

// Footage files the import tests make in a folder of their own.

#include <string>

#include <QString>

namespace kavren::testing {

// A 6 × 4 PNG.
void writePng(const QString& path);
// A 6 × 4 JPEG.
void writeJpeg(const QString& path);
// A 6 × 4 PNG whose "eXIf" orientation 6 shows it a quarter turn clockwise.
void writeTurnedPng(const QString& path);
// Half a second of 32 × 16 at 10 fps, H.264, stored a quarter turn round (display matrix 90°).
void writeTurnedMovie(const QString& path);
// Half a second of a tone, no video.
void writeAudioOnlyMovie(const QString& path);
void writeText(const QString& path);

}  // namespace kavren::testing

#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The age of a tested person as the test result detail report prints it.
struct Umur
{
    int iThn = 0; // completed years
    int iBln = 0; // whole months of 30.4375 days since the last birthday
};

// The age on `ThnBaru` of someone born on `ThnLama`. Years count exactly the birthdays passed, the
// birthday itself included; someone born on 29 February has the birthday on 1 March in other
// years, while the months count from 28 February. None for a birth after `ThnBaru`, which no age
// describes.
std::optional<Umur> umur(QDate ThnLama, QDate ThnBaru);

// "33 Th-9Bl".
QString umurText(const Umur &age);

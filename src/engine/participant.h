#pragma once

#include <QString>

#include <cstdint>

// A wrestler loaded for a match. A default Participant has empty texts and codes 0, as the two
// participants have at program start.
struct Participant {
    QString Name;
    QString Abbreviation;
    QString FinisherName;
    QString ManagerName;
    std::int16_t Category = 0;
    std::int16_t Style = 0;
    std::int16_t FinisherType = 0;
    std::int16_t ManagerStyle = 0;

    friend bool operator==(const Participant&, const Participant&) = default;
};

/*
 * Writes instants as ISO 8601 UTC text and reads such text back. Writing splits the microsecond
 * count into days and a time of day, then turns the days into a civil date by arithmetic. Reading
 * walks the text once with a Cursor, checks the ranges and applies the offset it finds; text
 * without an offset is taken as local time and goes through mktime. tryDate returns nothing for
 * text it refuses, and date turns that into an exception.
 */
#include "core/stamp.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace korvanta {
namespace {

struct Civil {
    int year;
    unsigned month;
    unsigned day;
};

// Howard Hinnant's civil-from-days, exact for the whole proleptic Gregorian calendar.
Civil civilFromDays(std::int64_t z) {
    // Moves day 0 from 1970-01-01 to 0000-03-01. With years starting in March the leap day comes
    // last, so it shifts no other month.
    z += 719468;
    // An era is 400 years, or 146097 days. The adjustment makes the division round down for
    // negative z, which keeps doe within 0 .. 146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365. Day 1460, the 29 February that ends the
    // fourth year, gives (1460 - 1) / 365 = 3 and so stays in year 3.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March as 0, and (153 * mp + 2) / 5 is the number of days before month
    // mp: 31 for April, 61 for May.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2 ? 1 : 0)), m, d};
}

// month must be 1 to 12 because it indexes the table; isValidCivilDate tests that before calling.
unsigned daysInMonth(int year, unsigned month) {
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// A tiny cursor over the text being parsed; every reader returns false on a mismatch.
class Cursor {
public:
    explicit Cursor(std::string_view text) : m_text(text) {}

    bool atEnd() const { return m_pos == m_text.size(); }
    // The '\0' at the end matches no character the parser asks for, so the readers built on peek
    // need no bounds check of their own.
    char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }

    // A mismatch leaves the position alone, so alternatives can be tried in turn.
    bool take(char c) {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }

    bool digits(std::size_t count, int& out) {
        out = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char c = peek();
            if (c < '0' || c > '9')
                return false;
            out = out * 10 + (c - '0');
            ++m_pos;
        }
        return true;
    }

    // A fraction of any length, truncated to microseconds.
    bool fraction(std::int64_t& micros) {
        micros = 0;
        std::size_t count = 0;
        while (peek() >= '0' && peek() <= '9') {
            // Digits after the sixth are consumed but ignored, and shorter fractions are scaled up
            // below: ".5" gives 500000, ".1234567" gives 123456.
            if (count < 6)
                micros = micros * 10 + (peek() - '0');
            ++count;
            ++m_pos;
        }
        for (std::size_t i = count; i < 6; ++i)
            micros *= 10;
        return count > 0;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

std::optional<std::int64_t> localSecondsToUtc(int year, unsigned month, unsigned day, int hour, int minute,
                                              int second) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = static_cast<int>(month) - 1;
    parts.tm_mday = static_cast<int>(day);
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    const std::time_t utc = std::mktime(&parts);
    if (utc == static_cast<std::time_t>(-1) && !(year == 1969 && month == 12 && day == 31))
        return std::nullopt;
    return static_cast<std::int64_t>(utc);
}

} // namespace

// The inverse of civilFromDays, with January and February as months 10 and 11 of the year before.
// For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468 = 0.
std::int64_t daysFromCivil(int year, unsigned month, unsigned day) {
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool isValidCivilDate(int year, unsigned month, unsigned day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

std::string stamp(TimePoint time) {
    const std::int64_t micros = time.time_since_epoch().count();
    std::int64_t days = micros / 86400000000LL;
    std::int64_t rest = micros % 86400000000LL;
    // Division truncates towards zero, so an instant before the epoch can leave a negative rest.
    // Borrowing a day mends that: -1 microsecond becomes day -1 at 23:59:59.999999.
    if (rest < 0) {
        rest += 86400000000LL;
        --days;
    }
    const Civil civil = civilFromDays(days);
    const auto secondsOfDay = static_cast<int>(rest / 1000000);
    const auto microsOfSecond = static_cast<int>(rest % 1000000);

    char text[40];
    int length =
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03d", civil.year, civil.month, civil.day,
                      secondsOfDay / 3600, secondsOfDay / 60 % 60, secondsOfDay % 60, microsOfSecond / 1000);
    // Three more digits appear only when milliseconds are not exact: 5250 microseconds give
    // ".005250", 5000 give ".005".
    if (microsOfSecond % 1000 != 0)
        length += std::snprintf(text + length, sizeof text - length, "%03d", microsOfSecond % 1000);
    // Overwrites the terminating null, which is why the string is built from an explicit length.
    text[length++] = 'Z';
    return std::string(text, static_cast<std::size_t>(length));
}

std::optional<TimePoint> tryDate(std::string_view text) {
    Cursor in(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t micros = 0;
    if (!in.digits(4, year) || !in.take('-') || !in.digits(2, month) || !in.take('-') || !in.digits(2, day))
        return std::nullopt;
    if (!isValidCivilDate(year, static_cast<unsigned>(month), static_cast<unsigned>(day)))
        return std::nullopt;

    // A date alone keeps the zeros above, midnight. After a separator, hours and minutes are
    // required, while seconds and their fraction may be left out.
    if (in.take('T') || in.take('t') || in.take(' ')) {
        if (!in.digits(2, hour) || !in.take(':') || !in.digits(2, minute))
            return std::nullopt;
        if (in.take(':')) {
            if (!in.digits(2, second))
                return std::nullopt;
            if ((in.take('.') || in.take(',')) && !in.fraction(micros))
                return std::nullopt;
        }
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
    }

    // Empty means the text names no offset, which is not the same as an offset of 0: it selects
    // local time below.
    std::optional<std::int64_t> offsetSeconds;
    if (in.take('Z') || in.take('z')) {
        offsetSeconds = 0;
    } else if (in.peek() == '+' || in.peek() == '-') {
        const int sign = in.take('-') ? -1 : (in.take('+'), 1);
        int offsetHours = 0, offsetMinutes = 0;
        if (!in.digits(2, offsetHours))
            return std::nullopt;
        if (!in.atEnd()) {
            // The colon is optional, so "+03", "+0330" and "+03:30" are all read.
            in.take(':');
            if (!in.digits(2, offsetMinutes))
                return std::nullopt;
        }
        if (offsetHours > 23 || offsetMinutes > 59)
            return std::nullopt;
        offsetSeconds = sign * (offsetHours * 3600 + offsetMinutes * 60);
    }
    if (!in.atEnd())
        return std::nullopt;

    std::int64_t utcSeconds;
    if (offsetSeconds) {
        // The offset is how far the written time runs ahead of UTC, so it is subtracted:
        // 12:00+03:00 is 09:00 UTC.
        utcSeconds = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                     hour * 3600 + minute * 60 + second - *offsetSeconds;
    } else {
        const auto local =
            localSecondsToUtc(year, static_cast<unsigned>(month), static_cast<unsigned>(day), hour, minute, second);
        if (!local)
            return std::nullopt;
        utcSeconds = *local;
    }
    return TimePoint(Microseconds(utcSeconds * 1000000 + micros));
}

TimePoint date(std::string_view text) {
    if (auto time = tryDate(text))
        return *time;
    throw std::invalid_argument("not an ISO 8601 time: " + std::string(text));
}

} // namespace korvanta

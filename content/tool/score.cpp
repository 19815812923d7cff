/*
 * Turns score text into timed note events for an intro and a body. CScoreParser reads the text
 * line by line, collects each section's tracks as macro-expanded text, and at "end" gives every
 * track to its own CMmlReader, which produces events timed from the section's start. CloseSection
 * then repeats short tracks to a common length, and the intro, loop and once lines append shifted
 * copies of finished sections to the score. Instruments, macros and sections must therefore be
 * defined above the lines that use them. Failures travel up as false with the message in strError.
 */
#include "content/tool/score.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace content {

namespace {

// One finished section: event ticks count from the section's own start, and nTicks is how far the
// next section is pushed back.
struct Section {
    std::vector<NoteEvent> vecEvents;
    int64_t nTicks = 0;
};

// Reads one track of music-macro text into events.
class CMmlReader {
public:
    // Keeps references to the text and the instrument, so both must outlive the reader. A new
    // reader is made for each track, so octave, velocity, gate and default length start afresh in
    // every section.
    CMmlReader(const std::string& strText, const Instrument& inst, int nInstrument)
        : str(strText), nPos(0), instr(inst), nInstrument(nInstrument)
    {
    }
    bool Read(std::vector<NoteEvent>& vecOut, int64_t& nTicks, std::string& strError);

private:
    bool ReadRange(size_t nEnd, std::vector<NoteEvent>& vecOut, std::string& strError);
    bool ReadBarLine(std::string& strError);
    bool ReadRepeat(size_t nEnd, std::vector<NoteEvent>& vecOut, std::string& strError);
    bool ReadCommand(char c, size_t nEnd, std::vector<NoteEvent>& vecOut, std::string& strError);
    bool ReadSetting(char c, std::string& strError);
    bool ReadNotes(char c, size_t nEnd, std::vector<int>& vecNotes, std::string& strError);
    bool ReadNumber(int& n);
    bool ReadLength(int64_t& nTicks, std::string& strError);
    int ReadPitch(char c, size_t nEnd);
    bool Fail(std::string& strError, const std::string& strWhat) const;

    const std::string& str;
    size_t nPos;
    const Instrument& instr;
    int nInstrument;
    // Velocity counts in fifteenths and gate in eighths of the written length; nTranspose holds
    // the "k" setting and adds to the instrument's own.
    int nOctave = 4, nVelocity = 12, nGate = 7, nTranspose = 0;
    // nTick is where the next note starts, and so also the track's length once reading ends.
    int64_t nDefault = 48, nTick = 0;
};

// The column counts from 1 within the macro-expanded track text, not within the line of the score
// file.
bool CMmlReader::Fail(std::string& strError, const std::string& strWhat) const
{
    strError = strWhat + " at column " + std::to_string(nPos + 1);
    return false;
}

// Reads an optional sign and one to six digits, a limit that keeps atoi far from overflow. On
// failure n is untouched and nPos returns to where it was, sign included.
bool CMmlReader::ReadNumber(int& n)
{
    size_t nStart = nPos;
    bool bNeg = false;
    if (nPos < str.size() && (str[nPos] == '-' || str[nPos] == '+')) {
        bNeg = str[nPos] == '-';
        ++nPos;
    }
    size_t nDigits = nPos;
    while (nPos < str.size() && std::isdigit((unsigned char)str[nPos])) {
        ++nPos;
    }
    if (nPos == nDigits || nPos - nDigits > 6) {
        nPos = nStart;
        return false;
    }
    n = std::atoi(str.substr(nDigits, nPos - nDigits).c_str());
    if (bNeg) {
        n = -n;
    }
    return true;
}

// A length: a divisor of the whole note, dots, and ties ("^8") that add more.
bool CMmlReader::ReadLength(int64_t& nTicks, std::string& strError)
{
    // Reads one length without ties. With the default of 48, ".." gives 48 + 24 + 12 = 84, and
    // ".^" gives 72 + 48 = 120.
    auto one = [&](int64_t& nOut) {
        int n = 0;
        if (nPos < str.size() && std::isdigit((unsigned char)str[nPos])) {
            ReadNumber(n);
            // A number of more than six digits leaves n at 0 and is refused here too. The test for
            // 0 must come before the remainder, which would otherwise divide by zero.
            if (n <= 0 || n > TICKS_PER_WHOLE || TICKS_PER_WHOLE % n != 0) {
                return Fail(strError, "length " + std::to_string(n) + " does not divide a whole note");
            }
            nOut = TICKS_PER_WHOLE / n;
        } else {
            // No digits means the current default, so a bare "c" or a bare tie is valid.
            nOut = nDefault;
        }
        int64_t nAdd = nOut;
        while (nPos < str.size() && str[nPos] == '.') {
            // Each dot adds half of what the one before it added, in whole ticks, so an odd
            // remainder is dropped.
            nAdd /= 2;
            nOut += nAdd;
            ++nPos;
        }
        return true;
    };
    if (!one(nTicks)) {
        return false;
    }
    while (nPos < str.size() && str[nPos] == '^') {
        ++nPos;
        int64_t nMore = 0;
        if (!one(nMore)) {
            return false;
        }
        nTicks += nMore;
    }
    return true;
}

// The note of letter c in the current octave, raised and lowered by the signs after it.
int CMmlReader::ReadPitch(char c, size_t nEnd)
{
    // Indexed by letter from a, but the octave begins at c, which is why a and b hold the largest
    // offsets.
    static const int OFFSET[7] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
    // In octave 4, c is 12 * 5 + 0 = 60 and a is 69.
    int nNote = 12 * (nOctave + 1) + OFFSET[c - 'a'];
    // Signs are taken before the length is read, so "c+8" is a raised c of length 8. Several signs
    // add up.
    while (nPos < nEnd && (str[nPos] == '+' || str[nPos] == '-')) {
        nNote += str[nPos] == '+' ? 1 : -1;
        ++nPos;
    }
    return nNote;
}

// Sets nTicks only on success; after a failure vecOut may already hold the notes before the error.
bool CMmlReader::Read(std::vector<NoteEvent>& vecOut, int64_t& nTicks, std::string& strError)
{
    if (!ReadRange(str.size(), vecOut, strError)) {
        return false;
    }
    nTicks = nTick;
    return true;
}

// Reads from nPos up to nEnd. ReadRepeat calls it again for the inside of a bracket, with nEnd at
// the closing one, so a command cannot take notes from beyond its own range. Letters are lowered
// first, so case does not matter.
bool CMmlReader::ReadRange(size_t nEnd, std::vector<NoteEvent>& vecOut, std::string& strError)
{
    while (nPos < nEnd) {
        char c = (char)std::tolower((unsigned char)str[nPos]);
        bool bOk = true;
        if (std::isspace((unsigned char)c)) {
            ++nPos;
        } else if (c == '|') {
            // Bar lines and brackets are left unread for their handlers, so an error points at the
            // sign itself; a command's letter is stepped over before it is handled.
            bOk = ReadBarLine(strError);
        } else if (c == '(') {
            bOk = ReadRepeat(nEnd, vecOut, strError);
        } else {
            ++nPos;
            bOk = ReadCommand(c, nEnd, vecOut, strError);
        }
        if (!bOk) {
            return false;
        }
    }
    return true;
}

// Bar lines are checked, which catches a note of the wrong length where it is.
bool CMmlReader::ReadBarLine(std::string& strError)
{
    // A bar is one whole note long, counted from the start of the track. Inside a repeat the test
    // runs again on each pass.
    if (nTick % TICKS_PER_WHOLE != 0) {
        return Fail(strError, "bar line " + std::to_string(nTick % TICKS_PER_WHOLE) + " ticks into a bar");
    }
    ++nPos;
    return true;
}

// Finds the matching ')' and its count, then reads the inside that many times.
bool CMmlReader::ReadRepeat(size_t nEnd, std::vector<NoteEvent>& vecOut, std::string& strError)
{
    // nPos is on the opening bracket, so the depth rises to 1 at once and returns to 0 at its
    // partner. In "(c(d)2)3" the outer search skips the inner pair, and the result is c d d three
    // times.
    int nDepth = 0;
    size_t nClose = nPos;
    for (; nClose < nEnd; ++nClose) {
        if (str[nClose] == '(') {
            ++nDepth;
        } else if (str[nClose] == ')' && --nDepth == 0) {
            break;
        }
    }
    if (nClose >= nEnd) {
        return Fail(strError, "'(' without ')'");
    }
    size_t nInner = nPos + 1;
    // Moves past ')' so that ReadNumber finds the count; the inside is read only afterwards.
    nPos = nClose + 1;
    int nCount = 2;
    if (!ReadNumber(nCount) || nCount < 1 || nCount > 64) {
        return Fail(strError, "a repeat needs a count from 1 to 64");
    }
    size_t nAfter = nPos;
    for (int i = 0; i < nCount; ++i) {
        // Only the position is reset for each pass. Octave, velocity and the other settings carry
        // over, so "(c>)2" plays its second c an octave higher.
        nPos = nInner;
        if (!ReadRange(nClose, vecOut, strError)) {
            return false;
        }
    }
    // The last pass stopped at ')', so reading resumes after the count.
    nPos = nAfter;
    return true;
}

// One command after its letter c: a setting, an octave step, a rest, or notes.
bool CMmlReader::ReadCommand(char c, size_t nEnd, std::vector<NoteEvent>& vecOut, std::string& strError)
{
    // On a drum track k is a drum letter, so it must not be taken as the transpose setting.
    if (c == 'o' || c == 'v' || c == 'q' || c == 'l' || (c == 'k' && !instr.bDrums)) {
        return ReadSetting(c, strError);
    }
    if (c == '>' || c == '<') {
        nOctave += c == '>' ? 1 : -1;
        return true;
    }
    int64_t nLen = 0;
    if (c == 'r') {
        if (!ReadLength(nLen, strError)) {
            return false;
        }
        // A rest only moves time on and leaves no event.
        nTick += nLen;
        return true;
    }
    std::vector<int> vecNotes;
    // Notes come before the length because a chord has a single length after its bracket, as in
    // "[ceg]4".
    if (!ReadNotes(c, nEnd, vecNotes, strError) || !ReadLength(nLen, strError)) {
        return false;
    }
    for (int nNote : vecNotes) {
        NoteEvent ev;
        ev.nTick = nTick;
        // The gate shortens the sound, not the step to the next note: 48 ticks at gate 7 sound for
        // 42, while nTick still moves by 48. The minimum of 1 keeps a very short note from
        // vanishing. Drums ignore the gate.
        ev.nLength = instr.bDrums ? nLen : std::max<int64_t>(1, nLen * nGate / 8);
        // For drums the number is a place in the drum list, so adding a transpose would pick
        // another drum.
        ev.nNote = instr.bDrums ? nNote : nNote + nTranspose + instr.nTranspose;
        ev.fVelocity = nVelocity / 15.0;
        ev.nInstrument = nInstrument;
        // Finish fills in the seeds once the whole song is in order.
        ev.nSeed = 0;
        vecOut.push_back(ev);
    }
    // Outside the loop, so a chord moves time once however many notes it has. An empty "[]" acts
    // as a rest.
    nTick += nLen;
    return true;
}

// Only "l" takes a length with dots and ties; the others take a signed number.
bool CMmlReader::ReadSetting(char c, std::string& strError)
{
    int n = 0;
    int64_t nLen = 0;
    if (!(c == 'l' ? ReadLength(nLen, strError) : ReadNumber(n))) {
        return Fail(strError, std::string("'") + c + "' needs a number");
    }
    // An "o" on a drum track matches no branch and ends in the last else, the only case that gets
    // there.
    if (c == 'o' && !instr.bDrums) {
        if (n < 0 || n > 8) {
            return Fail(strError, "octave out of range");
        }
        nOctave = n;
    } else if (c == 'v') {
        // Velocity and gate are pulled into range (v20 becomes 15, q0 becomes 1), whereas an
        // octave outside 0-8 is an error.
        nVelocity = std::max(0, std::min(15, n));
    } else if (c == 'q') {
        nGate = std::max(1, std::min(8, n));
    } else if (c == 'l') {
        nDefault = nLen;
    } else if (c == 'k') {
        nTranspose = n;
    } else {
        return Fail(strError, "drum tracks have no octaves");
    }
    return true;
}

// The pitches (or the drum) that letter c starts: one note, or a chord in brackets.
bool CMmlReader::ReadNotes(char c, size_t nEnd, std::vector<int>& vecNotes, std::string& strError)
{
    if (instr.bDrums) {
        // A letter's place in this string is its note number, k being 0 and c being 7, so
        // reordering the string would change the drums.
        static const char* DRUMS = "kshpxtmc";
        const char* pFound = std::strchr(DRUMS, c);
        // strchr also matches the string's closing zero, so without the first test a zero byte in
        // the text would count as drum 8.
        if (c == 0 || !pFound) {
            return Fail(strError, std::string("unknown drum '") + c + "'");
        }
        vecNotes.push_back((int)(pFound - DRUMS));
        return true;
    }
    if (c >= 'a' && c <= 'g') {
        vecNotes.push_back(ReadPitch(c, nEnd));
        return true;
    }
    if (c != '[') {
        return Fail(strError, std::string("unexpected '") + c + "'");
    }
    // A chord; octave moves inside it do not outlast it.
    int nSaved = nOctave;
    // Only letters, their signs, octave moves and spaces may stand inside the brackets; "[c>c]"
    // gives a note and the one an octave above it.
    while (nPos < nEnd && str[nPos] != ']') {
        char d = (char)std::tolower((unsigned char)str[nPos++]);
        if (std::isspace((unsigned char)d)) {
            continue;
        } else if (d == '>' || d == '<') {
            nOctave += d == '>' ? 1 : -1;
        } else if (d >= 'a' && d <= 'g') {
            vecNotes.push_back(ReadPitch(d, nEnd));
        } else {
            return Fail(strError, std::string("'") + d + "' inside a chord");
        }
    }
    if (nPos >= nEnd) {
        return Fail(strError, "'[' without ']'");
    }
    ++nPos;
    nOctave = nSaved;
    return true;
}

// "drums" is not a waveform: it sets bDrums and leaves nWave alone.
bool ParseWave(const std::string& str, Instrument& inst)
{
    static const std::map<std::string, WAVE> WAVES = {
        {"sine", WAVE_SINE}, {"tri", WAVE_TRIANGLE}, {"saw", WAVE_SAW}, {"pulse", WAVE_PULSE}, {"noise", WAVE_NOISE}};
    if (str == "drums") {
        inst.bDrums = true;
        return true;
    }
    auto it = WAVES.find(str);
    if (it == WAVES.end()) {
        return false;
    }
    inst.nWave = it->second;
    return true;
}

// Keys that are not given keep the values inst came in with. The message has no file or line;
// CScoreParser adds them.
bool ParseInstrument(std::istringstream& in, Instrument& inst, std::string& strError)
{
    if (!(in >> inst.strName)) {
        strError = "an instrument needs a name";
        return false;
    }
    // Ties each plain numeric key to its field in this inst, so another such key needs only a new
    // row. The pointers are good only for this call.
    std::map<std::string, double*> mapNumbers = {{"duty", &inst.fDuty},
                                                 {"detune", &inst.fDetune},
                                                 {"fm", &inst.fFm},
                                                 {"ratio", &inst.fFmRatio},
                                                 {"a", &inst.env.fAttack},
                                                 {"d", &inst.env.fDecay},
                                                 {"s", &inst.env.fSustain},
                                                 {"r", &inst.env.fRelease},
                                                 {"cut", &inst.fCutoff},
                                                 {"env", &inst.fCutoffEnv},
                                                 {"fdecay", &inst.fFilterDecay},
                                                 {"res", &inst.fResonance},
                                                 {"vol", &inst.fVolume},
                                                 {"pan", &inst.fPan},
                                                 {"vib", &inst.fVibDepth},
                                                 {"vibrate", &inst.fVibRate},
                                                 {"vibdelay", &inst.fVibDelay},
                                                 {"reverb", &inst.fReverb},
                                                 {"echo", &inst.fEcho}};
    std::string strPair;
    while (in >> strPair) {
        size_t nEq = strPair.find('=');
        if (nEq == std::string::npos) {
            strError = "expected key=value, found '" + strPair + "'";
            return false;
        }
        std::string strKey = strPair.substr(0, nEq), strValue = strPair.substr(nEq + 1);
        if (strKey == "wave") {
            if (!ParseWave(strValue, inst)) {
                strError = "unknown wave '" + strValue + "'";
                return false;
            }
            continue;
        }
        char* pEnd = nullptr;
        double f = std::strtod(strValue.c_str(), &pEnd);
        // The whole value must be used up, so "0.5x" is refused. An empty value needs its own
        // test, because strtod leaves pEnd on the closing zero there as well.
        if (strValue.empty() || *pEnd != 0) {
            strError = "'" + strKey + "' needs a number";
            return false;
        }
        if (strKey == "unison") {
            // The fraction is dropped and the count held to 1-7, so 3.9 becomes 3 and 0 becomes 1.
            inst.nUnison = std::max(1, std::min(7, (int)f));
        } else if (strKey == "transpose") {
            inst.nTranspose = (int)f;
        } else if (mapNumbers.count(strKey)) {
            *mapNumbers[strKey] = f;
        } else {
            strError = "unknown key '" + strKey + "'";
            return false;
        }
    }
    // Applied after all keys, so a=0 or a negative time in the score still leaves a value above 0.
    inst.env.fAttack = std::max(0.001, inst.env.fAttack);
    inst.env.fDecay = std::max(0.001, inst.env.fDecay);
    inst.env.fRelease = std::max(0.002, inst.env.fRelease);
    return true;
}

// Tracks shorter than the longest repeat to fill the section, when they fit a whole number of times.
bool CloseSection(const std::map<int, std::pair<std::vector<NoteEvent>, int64_t>>& mapTracks, Section& section,
                  const Score& score, std::string& strError)
{
    section.nTicks = 0;
    for (const auto& [nInst, track] : mapTracks) {
        section.nTicks = std::max(section.nTicks, track.second);
    }
    // With tracks of 192 and 384 ticks, the first is written twice. A track of 288 beside 384 is
    // refused, since 96 ticks would be left over.
    for (const auto& [nInst, track] : mapTracks) {
        // An empty track has nothing to repeat, and its length of 0 would be a division by zero
        // below.
        if (track.second == 0) {
            continue;
        }
        if (section.nTicks % track.second != 0) {
            strError = "track '" + score.vecInstruments[nInst].strName + "' (" + std::to_string(track.second) +
                       " ticks) does not fill the section (" + std::to_string(section.nTicks) + " ticks)";
            return false;
        }
        for (int64_t nOffset = 0; nOffset < section.nTicks; nOffset += track.second) {
            // Each event is copied so that the shift leaves the track unchanged for the next pass.
            // The section's events end up grouped by instrument and pass, not sorted by tick.
            for (NoteEvent ev : track.first) {
                ev.nTick += nOffset;
                section.vecEvents.push_back(ev);
            }
        }
    }
    return true;
}

// "$NAME" stands for the notes of "define NAME ..."; macros may use earlier macros.
bool ExpandMacros(const std::string& strIn, const std::map<std::string, std::string>& mapMacros, std::string& strOut,
                  std::string& strError, int nDepth = 0)
{
    // Stops a macro that leads back to itself, which would otherwise recurse without end. Eight
    // levels below the track text are allowed.
    if (nDepth > 8) {
        strError = "macros nest too deep";
        return false;
    }
    strOut.clear();
    for (size_t i = 0; i < strIn.size(); ++i) {
        if (strIn[i] != '$') {
            strOut += strIn[i];
            continue;
        }
        size_t j = i + 1;
        // The name takes the longest run of letters, digits and underscores, so "$A4" looks for a
        // macro called A4.
        while (j < strIn.size() && (std::isalnum((unsigned char)strIn[j]) || strIn[j] == '_')) {
            ++j;
        }
        auto it = mapMacros.find(strIn.substr(i + 1, j - i - 1));
        if (it == mapMacros.end()) {
            strError = "no macro '" + strIn.substr(i + 1, j - i - 1) + "'";
            return false;
        }
        std::string strInner;
        if (!ExpandMacros(it->second, mapMacros, strInner, strError, nDepth + 1)) {
            return false;
        }
        // The spaces keep a digit or dot after the macro from attaching to its last note.
        strOut += " " + strInner + " ";
        // Leaves i on the name's last character, since the loop adds one more.
        i = j - 1;
    }
    return true;
}

// Reads a score line by line: header words at the top level, track lines inside sections.
class CScoreParser {
public:
    // All three arguments are kept as references and must outlive the parser.
    CScoreParser(const std::string& strFileName, Score& score, std::string& strError)
        : strFileName(strFileName), score(score), strError(strError)
    {
    }
    bool Parse(const std::string& strText);

private:
    bool Fail(const std::string& strWhat);
    bool ReadTopLine(const std::string& strWord, std::istringstream& in);
    bool ReadSectionStart(std::istringstream& in);
    bool ReadTrackLine(const std::string& strLine);
    bool EndSection();
    bool AppendParts(std::istringstream& in, std::vector<NoteEvent>& vecOut, int64_t& nTicks);
    bool Finish();

    const std::string& strFileName;
    Score& score;
    std::string& strError;
    int nLine = 0;
    std::map<std::string, Section> mapSections;
    // Maps a name to its index in score.vecInstruments, the same number each event carries as
    // nInstrument.
    std::map<std::string, int> mapInstruments;
    std::string strSection;
    // Macro-expanded text of the open section's tracks, by instrument name.
    std::map<std::string, std::string> mapTrackText;
    // Where each track of the open section began, so that an error found at "end" can point there.
    std::map<std::string, int> mapTrackLine;
    std::map<std::string, std::map<std::string, std::string>> mapSectionText; // for "from"
    std::map<std::string, std::string> mapMacros;
    // True while a track's text still comes from the section named after "from"; naming the track
    // again replaces that text.
    std::map<std::string, bool> mapInherited;
    // The track that a line without a name continues; empty at the start of each section.
    std::string strLastInst;
    bool bInSection = false, bHaveBody = false;
};

bool CScoreParser::Fail(const std::string& strWhat)
{
    // The new text is built in full before it is assigned, so strWhat may be strError itself, as
    // ReadTrackLine passes it.
    strError = strFileName + ":" + std::to_string(nLine) + ": " + strWhat;
    return false;
}

bool CScoreParser::Parse(const std::string& strText)
{
    std::istringstream lines(strText);
    std::string strLine;
    while (std::getline(lines, strLine)) {
        ++nLine;
        // Everything from '#' on is dropped before the line is looked at, so a sharp has to be
        // written as '+'.
        size_t nHash = strLine.find('#');
        if (nHash != std::string::npos) {
            strLine.resize(nHash);
        }
        std::istringstream in(strLine);
        std::string strWord;
        if (!(in >> strWord)) {
            continue;
        }
        bool bOk;
        // The first word only has meaning at the top level or as "end"; inside a section the whole
        // line goes on, because its notes may start without a name.
        if (!bInSection) {
            bOk = ReadTopLine(strWord, in);
        } else if (strWord == "end") {
            bOk = EndSection();
        } else {
            bOk = ReadTrackLine(strLine);
        }
        if (!bOk) {
            return false;
        }
    }
    return Finish();
}

bool CScoreParser::ReadTopLine(const std::string& strWord, std::istringstream& in)
{
    if (strWord == "title") {
        std::getline(in, score.strName);
    } else if (strWord == "tempo") {
        if (!(in >> score.fTempo) || score.fTempo < 40 || score.fTempo > 300) {
            return Fail("tempo needs beats per minute from 40 to 300");
        }
    } else if (strWord == "echo") {
        if (!(in >> score.fEchoBeats >> score.fEchoFeedback) || score.fEchoBeats <= 0 || score.fEchoFeedback < 0 ||
            score.fEchoFeedback > 0.9) {
            return Fail("echo needs beats and a feedback below 0.9");
        }
    } else if (strWord == "room") {
        if (!(in >> score.fRoom >> score.fReverbLevel) || score.fRoom < 0 || score.fRoom > 0.95) {
            return Fail("room needs a size below 0.95 and a level");
        }
    } else if (strWord == "inst") {
        Instrument inst;
        std::string strWhy;
        if (!ParseInstrument(in, inst, strWhy)) {
            return Fail(strWhy);
        }
        if (mapInstruments.count(inst.strName)) {
            return Fail("instrument '" + inst.strName + "' defined twice");
        }
        // The index is the vector's size before the push, so this line must come first.
        mapInstruments[inst.strName] = (int)score.vecInstruments.size();
        score.vecInstruments.push_back(inst);
    } else if (strWord == "define") {
        std::string strName, strRest;
        if (!(in >> strName) || !std::getline(in, strRest)) {
            return Fail("define needs a name and its notes");
        }
        // Macros are expanded as each track line is read, so a second define changes later tracks
        // and leaves earlier ones as they were.
        mapMacros[strName] = strRest;
    } else if (strWord == "section") {
        return ReadSectionStart(in);
    } else if (strWord == "intro") {
        // May appear more than once, each line adding to the intro, while only one loop or once
        // line is allowed.
        return AppendParts(in, score.vecIntro, score.nIntroTicks);
    } else if (strWord == "loop" || strWord == "once") {
        if (bHaveBody) {
            return Fail("the song already has its loop or once line");
        }
        score.bLoop = strWord == "loop";
        bHaveBody = true;
        return AppendParts(in, score.vecBody, score.nBodyTicks);
    } else {
        return Fail("unknown word '" + strWord + "'");
    }
    return true;
}

bool CScoreParser::ReadSectionStart(std::istringstream& in)
{
    // Only sections that reached their "end" are in the map, and those names cannot be used again.
    if (!(in >> strSection) || mapSections.count(strSection)) {
        return Fail("a section needs a new name");
    }
    mapTrackText.clear();
    mapTrackLine.clear();
    mapInherited.clear();
    strLastInst.clear();
    std::string strFrom, strBase;
    if (in >> strFrom) {
        if (strFrom != "from" || !(in >> strBase) || !mapSectionText.count(strBase)) {
            return Fail("expected 'section NAME' or 'section NAME from SECTION'");
        }
        // Copies the base's expanded notes, so macros redefined since then have no effect on them.
        mapTrackText = mapSectionText[strBase];
        for (const auto& [strInst, strText] : mapTrackText) {
            mapInherited[strInst] = true;
            mapTrackLine[strInst] = nLine;
        }
    }
    bInSection = true;
    return true;
}

// Adds one line to a track's text; the notes are not parsed until EndSection, so mistakes in them
// show up there.
bool CScoreParser::ReadTrackLine(const std::string& strLine)
{
    size_t nColon = strLine.find(':');
    std::string strInst, strNotes = strLine;
    const bool bNamed = nColon != std::string::npos;
    if (!bNamed) {
        // A line without a name carries on the track above it.
        if (strLastInst.empty()) {
            return Fail("expected 'instrument: notes' or 'end'");
        }
        strInst = strLastInst;
    } else {
        std::istringstream nameIn(strLine.substr(0, nColon));
        nameIn >> strInst;
        strNotes = strLine.substr(nColon + 1);
    }
    if (!mapInstruments.count(strInst)) {
        return Fail("no instrument '" + strInst + "'");
    }
    std::string strMml;
    if (!ExpandMacros(strNotes, mapMacros, strMml, strError)) {
        return Fail(strError);
    }
    // The first naming in a section starts the track, clearing inherited notes. Naming it again
    // later in the same section adds to it.
    if (bNamed && (!mapTrackText.count(strInst) || mapInherited[strInst])) {
        // A section built from another replaces a track it names again.
        mapTrackLine[strInst] = nLine;
        mapTrackText[strInst].clear();
        mapInherited[strInst] = false;
    }
    // The space keeps a number at the start of this line from attaching to the last note of the
    // line above.
    mapTrackText[strInst] += " " + strMml;
    strLastInst = strInst;
    return true;
}

bool CScoreParser::EndSection()
{
    // Keyed by instrument index, so events follow the order in which instruments were defined, not
    // their names.
    std::map<int, std::pair<std::vector<NoteEvent>, int64_t>> mapTracks;
    for (const auto& [strInst, strMml] : mapTrackText) {
        int nInst = mapInstruments[strInst];
        auto& track = mapTracks[nInst];
        CMmlReader reader(strMml, score.vecInstruments[nInst], nInst);
        std::string strWhy;
        if (!reader.Read(track.first, track.second, strWhy)) {
            // Sends the message to the line where the track starts, not to "end". The count is not
            // needed again because parsing stops here.
            nLine = mapTrackLine[strInst];
            return Fail("track '" + strInst + "': " + strWhy);
        }
    }
    // Saves the text as written, before short tracks are repeated, so a section built from this
    // one is filled out to its own longest track.
    mapSectionText[strSection] = mapTrackText;
    Section& section = mapSections[strSection];
    std::string strWhy;
    if (!CloseSection(mapTracks, section, score, strWhy)) {
        return Fail("section '" + strSection + "': " + strWhy);
    }
    bInSection = false;
    return true;
}

// nTicks is both the starting offset and the running total. Sections of 384 and 768 ticks put the
// second one's events 384 later and leave a total of 1152. A name given twice plays twice.
bool CScoreParser::AppendParts(std::istringstream& in, std::vector<NoteEvent>& vecOut, int64_t& nTicks)
{
    std::string strName;
    while (in >> strName) {
        auto it = mapSections.find(strName);
        if (it == mapSections.end()) {
            return Fail("no section '" + strName + "'");
        }
        for (NoteEvent ev : it->second.vecEvents) {
            ev.nTick += nTicks;
            vecOut.push_back(ev);
        }
        nTicks += it->second.nTicks;
    }
    return true;
}

bool CScoreParser::Finish()
{
    if (bInSection) {
        return Fail("section '" + strSection + "' has no 'end'");
    }
    // Also catches a loop or once line that names no section, or only sections of no length.
    if (!bHaveBody || score.nBodyTicks == 0) {
        return Fail("the song needs a 'loop' or 'once' line with music in it");
    }
    if (score.bLoop && score.nIntroTicks == 0) {
        // The intro carries the fade into the loop, so the first sample is silence.
        return Fail("a looping song needs an intro");
    }
    // Seeds follow the events' order, the same on every pass of a loop.
    uint32_t nSeed = 1;
    for (NoteEvent& ev : score.vecIntro) {
        // The counter runs on from intro to body. Multiplying by an odd number in 32 bits keeps
        // the seeds of different events different.
        ev.nSeed = nSeed++ * 2654435761u;
    }
    for (NoteEvent& ev : score.vecBody) {
        ev.nSeed = nSeed++ * 2654435761u;
    }
    return true;
}

} // namespace

// The score is added to and not cleared, so pass a fresh one; after a failure it is left partly
// filled.
bool ParseScore(const std::string& strText, const std::string& strFileName, Score& score, std::string& strError)
{
    return CScoreParser(strFileName, score, strError).Parse(strText);
}

// The path doubles as the file name in error messages. An empty file is parsed as empty text and
// fails in Finish for lack of a loop or once line.
bool LoadScore(const std::string& strPath, Score& score, std::string& strError)
{
    std::ifstream in(strPath);
    if (!in) {
        strError = strPath + ": cannot open";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseScore(text.str(), strPath, score, strError);
}

} // namespace content

/*
 * Turns a tone value into its display text: a three-character program number, a colon and a name
 * looked up in one of two fixed tables. One full table is written out; the second is made from it
 * by laying a hundred other names over entries 1 to 100, so the names both share are written in a
 * single place. Both tables are indexed by the tone value itself, and toneLabel() picks between
 * them on each call. Nothing here changes after start-up.
 */
#include "multi/ToneMaps.h"

#include <algorithm>
#include <cassert>

namespace qm {

namespace {

// Bank A differs between the two instruments; entry 0 and bank G are the same in both.
constexpr int kBankASize = 100;

// The position in the list is the tone value, so a name put in or taken out shifts every later
// tone; the range comments help to keep count. The views point at string literals, which last as
// long as the program, so copying the table copies no text. The names differ in length, so code
// that reads them must go by each view's own size.
constexpr std::array<std::string_view, kToneCount> kNames05{
    // 0
    "Timbre OFF",
    // 1..10
    "Sunrise   ",
    "Piano 16  ",
    "AltoBreath",
    "TinyDancer ",
    "Spruce Gtr ",
    "Vibra Bell",
    "XFadeBass ",
    "TheStrings ",
    "PowerSynth",
    "Total Kit  ",
    // 11..20
    "MachineAge",
    "Hot Keys  ",
    "Brass Band",
    "MaxiTine   ",
    "Power Rock ",
    "Tabla Talk",
    "FingerBass",
    "Lite Voices",
    "Color Pad ",
    "Festival!  ",
    // 21..30
    "GlideSweep",
    "Last Tango",
    "MagicFlute",
    "Operators  ",
    "E.Guitars  ",
    "Gamelan   ",
    "Zap Bass  ",
    "DigitalAir ",
    "Analogist ",
    "Mando Tream",
    // 31..40
    "Space Wing",
    "Gospel Org",
    "Trumpets  ",
    "FreshAir   ",
    "RockMutes  ",
    "Dustette  ",
    "PickedBass",
    "ChamberEns ",
    "Wire Pad  ",
    "Industrial ",
    // 41..50
    "Neutron   ",
    "PianoHeven",
    "Shaku Bend",
    "BowenWave  ",
    "Clean Funk ",
    "SplitBell ",
    "Slap It   ",
    "AnalogPad  ",
    "Residue   ",
    "OrchPerc   ",
    // 51..60
    "DreamWorld",
    "HarpsiFunk",
    "FlugelHorn",
    "Elec Tap   ",
    "Harmonics  ",
    "Africana  ",
    "TecnoBass ",
    "Airways    ",
    "Busy Boy  ",
    "Heartbeat  ",
    // 61..70
    "Spectrum  ",
    "FullPipes ",
    "Woodwinds ",
    "Whirly     ",
    "LeadGuitar ",
    "Isabelle  ",
    "Fat Fretty",
    "PoppinPad  ",
    "Soft Horms",
    "ProducrKit ",
    // 71..80
    "InTheTrees",
    "SantaClav ",
    "Sfz<Brass ",
    "Tine Pad   ",
    "Pedal Steel",
    "Log Drums ",
    "HouseBass1",
    "Ambi Voice ",
    "MonoLead  ",
    "Hackbrett  ",
    // 81..90
    "Halifax NS",
    "Drawbars  ",
    "Fanfare   ",
    "Hard Tines ",
    "Dr.Guitar  ",
    "EatherBell",
    "Bass/Harm ",
    "Air Vox    ",
    "Drums Hit ",
    "50s Scifi  ",
    // 91..100
    "SteamCloud",
    "Bouzouki  ",
    "BriteBrass",
    "DWGS EP    ",
    "JoyStickUp ",
    "WaveCycles",
    "Rap Bass  ",
    "OoooohPad  ",
    "Bright Pad",
    "HarpPluck  ",
    // 101..110
    "Piano     ",
    "BritePiano",
    "HammerPiano",
    "HonkyTonk ",
    "New Tines ",
    "Digi Piano",
    "Harpsicord",
    "Clav      ",
    "Celesta   ",
    "Glocken   ",
    // 111..120
    "Music Box ",
    "Vibes     ",
    "Marimba    ",
    "Xylophon  ",
    "Tubular   ",
    "Santur    ",
    "Full Organ",
    "Perc Organ",
    "BX-3 Organ",
    "ChurchPipe",
    // 121..130
    "Positive  ",
    "Musette   ",
    "Harmonica  ",
    "Tango     ",
    "ClassicGtr",
    "A.Guitar  ",
    "JazzGuitar",
    "Clean Gtr ",
    "MuteGuiter",
    "Over Drive",
    // 131..140
    "DistGuitar",
    "RockMonics",
    "Jass Bass  ",
    "Deep Bass ",
    "Pick Pass ",
    "Fretless  ",
    "SlapBass1 ",
    "SlapBass2 ",
    "SyhthBass1",
    "SynthBass2",
    // 141..150
    "Violin    ",
    "Viola     ",
    "Cello      ",
    "ContraBass",
    "TremoloStr",
    "Pizzicato ",
    "Harp      ",
    "Timpani   ",
    "Marcato   ",
    "SlowString",
    // 151..160
    "Analog Pad",
    "String Pad",
    "Choir      ",
    "Doo Voice ",
    "Voices    ",
    "Orch Hit  ",
    "Trumpet   ",
    "Trombone  ",
    "Tuba      ",
    "Muted Trpt",
    // 161..170
    "FrencHorn ",
    "Brass     ",
    "SynBrass1  ",
    "SynBrass2 ",
    "SpranoSax ",
    "AltoSax   ",
    "TenorSax  ",
    "Bari Sax  ",
    "Sweet Oboe",
    "EnglishHrn",
    // 171..180
    "BasoonOboe",
    "Clarinet  ",
    "Piccolo    ",
    "Flute     ",
    "Recorder  ",
    "Pan Flute ",
    "Bottle    ",
    "Shakuhachi",
    "Whistle   ",
    "Ocarina   ",
    // 181..190
    "SquareWave",
    "Saw Wave  ",
    "SynCaliope ",
    "Syn Chiff ",
    "Charang   ",
    "AirChorus ",
    "Rezzo4ths ",
    "Bass&Lead ",
    "Fantasia  ",
    "WarmPad   ",
    // 191..200
    "Poly Pad  ",
    "Gost Pad  ",
    "Bowed Glass",
    "Metal Pad ",
    "Halo Pad  ",
    "Sweep     ",
    "Ice Rain  ",
    "SoundTrack",
    "Crystal   ",
    "Atmosphere",
    // 201..210
    "Brightness",
    "Goblin    ",
    "Echo Drop  ",
    "Star Theme",
    "Sitar     ",
    "Banjo     ",
    "Shamisen  ",
    "Koto      ",
    "Kalimba   ",
    "Scotland  ",
    // 211..220
    "Fiddle    ",
    "Shanai    ",
    "Metal Bell ",
    "Agogo     ",
    "SteelDrums",
    "WoodBlock ",
    "Taiko     ",
    "Tom       ",
    "Synth Tom ",
    "Rev Cymbal",
    // 221..230
    "Fret Noise",
    "NoiseChiff",
    "Seashore   ",
    "Birds     ",
    "Telephone ",
    "Helicopter",
    "Stadium!! ",
    "GunShot   ",
    "GM Kit    ",
    "Power Kit ",
    // 231..236
    "Analog Kit ",
    "Jazz Kit  ",
    "Brush Kit ",
    "Perc Kit  ",
    "Dance Kit ",
    "Orch Kit  ",
};

// Starts at tone 1, not 0: position i belongs to tone i + 1. GlockBells at position 5, for
// instance, is tone 6 and is shown as A05. An entry too many does not compile, but one too few
// does, and leaves an empty name at the end.
constexpr std::array<std::string_view, kBankASize> kBankAX5{
    // 1..10
    "PipeDreams",
    "X Piano   ",
    "BigStrings",
    "Asian Jung",
    "Rock On!!!",
    "GlockBells",
    "FatRezBass",
    "BreathyVox",
    "Xanalog   ",
    "[KrazyKit]",
    // 11..20
    "Transforms",
    "Killer B  ",
    "Pop Brass ",
    "Harp Gliss",
    "BriteSteel",
    "PingMallet",
    "Upright   ",
    "Velo Flute",
    "LA Synth  ",
    "[ComboKit]",
    // 21..30
    "Wave Sweep",
    "FunkyRoads",
    "anaStrings",
    "Euro Pipe ",
    "Stratified",
    "Crystallce",
    "Dance Bass",
    "Ghost Vox ",
    "FatFilterz",
    "[Down Low]",
    // 31..40
    "Sputnik",
    "SuperPerc ",
    "BrassSwell",
    "Lore      ",
    "Follow Me ",
    "Logs&Bells",
    "90s Bass  ",
    "Freshwaves",
    "MIDI Grand",
    "[Mr.Gong ]",
    // 41..50
    "LandingPad",
    "M1 Piano  ",
    "DynoString",
    "Tamboura  ",
    "Chruncher ",
    "Star Fire ",
    "SynthBass3",
    "Woodwinds ",
    "Reso Waves",
    "[Manimals]",
    // 51..60
    "Vortex",
    "ClockOrgan",
    "StereoHorn",
    "MalletLoop",
    "Flamenco  ",
    "MetalGhost",
    "Velo Pick ",
    "ooooooooze",
    "Dr. Tapp  ",
    "[Loop SFX]",
    // 61..70
    "TimeClocks",
    "Classic EP",
    "Cello Ens.",
    "God Father",
    "Funk Guitr",
    "RealGamlon",
    "ChromeBass",
    "Real Shaku",
    "Split Sync",
    "[ Nature ]",
    // 71..80
    "SynTronic",
    "Super BX-3",
    "Trump Ens.",
    "Jaw Harp  ",
    "Rock Chuga",
    "ThelceMan ",
    "Velo Slap ",
    "Flutter   ",
    "Swell Pad ",
    "[Natives!]",
    // 81..90
    "Quarks",
    "Dyno Tines",
    "VeloFlugel",
    "Polka Box ",
    "FeedbackGt",
    "Swiss Box ",
    "Big Mini  ",
    "Arabesque ",
    "Syn Brass ",
    "[DrillMe!]",
    // 91..100
    "Universe X",
    "Big Organ",
    "EthnoVioln",
    "Real Star ",
    "Greek Gtr ",
    "Midi Bells",
    "Stick Bass",
    "SopranoVox",
    "Solo Synth",
    "[Jet Star]",
};

// Works on a copy of base, so the table passed in keeps its own names. Running it at compile time
// needs a std::copy that is constexpr too, as it is from C++20 on.
constexpr std::array<std::string_view, kToneCount> withBankA(
    const std::array<std::string_view, kToneCount>& base,
    const std::array<std::string_view, kBankASize>& bankA)
{
  std::array<std::string_view, kToneCount> names = base;
  // The + 1 steps over entry 0. The hundred names land on entries 1 to 100, and 101 to 236 keep
  // what base had; without the offset each name would sit one tone too low and "Timbre OFF" would
  // be overwritten.
  std::copy(bankA.begin(), bankA.end(), names.begin() + 1);
  return names;
}

// The bank letter and program number before the colon, always three characters.
std::string toneNumber(int tone)
{
  // Tone 0 belongs to no bank. The asterisks make its number as wide as the others, so the name
  // starts at the same character in each label.
  if (tone == 0) {
    return "***";
  }
  const auto twoDigits = [](char bank, int n) {
    // Holds for n from 0 to 99 only: 57 gives '5' and '7', while 100 would give a character past
    // '9'. The casts are needed because the braces build the string from a list of char, where an
    // int result does not convert by itself.
    return std::string{bank, static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  };
  // Bank A counts from zero, hence tone - 1: tone 1 gives A00 and tone 100 gives A99.
  if (tone <= 100) {
    return twoDigits('A', tone - 1);
  }
  // Bank G counts from one, so 100 is taken off: tone 101 gives G01 and tone 199 gives G99. Tone
  // 200 would need three digits and falls through to the plain number, 100.
  if (tone < 200) {
    return twoDigits('G', tone - 100);
  }
  // G100..G136 have no room for the bank letter.
  return std::to_string(tone - 100);
}

}  // namespace

// The extern declarations in the header give both maps external linkage; a const at namespace
// scope would otherwise be private to this source.
const std::array<std::string_view, kToneCount> ToneMap05 = kNames05;
// Both arguments are compile-time constants, so the map is ready before any code runs at start-up,
// and other static objects may read it while they are being built.
const std::array<std::string_view, kToneCount> ToneMapX5 = withBankA(kNames05, kBankAX5);

// Tone 5 gives "A04:Spruce Gtr " from the first map and "A04:Rock On!!!" with mapX5 set; tone 101
// gives "G01:Piano     " from either.
std::string toneLabel(int tone, bool mapX5)
{
  // A precondition on the caller: the assert is gone in builds with NDEBUG, and the subscript
  // below does no check of its own.
  assert(tone >= 0 && tone < kToneCount);
  // A reference, so that choosing a map does not copy its 237 views.
  const auto& names = mapX5 ? ToneMapX5 : ToneMap05;
  std::string label = toneNumber(tone);
  label += ':';
  // The name goes in with its padding; a caller that wants it without trims the label itself.
  label += names[static_cast<std::size_t>(tone)];
  return label;
}

}  // namespace qm

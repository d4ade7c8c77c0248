/*
 * Drives the terminal through curses. Start sets up a screen with immediate keys, colours and drag
 * mouse tracking. Show copies a Canvas cell by cell. ReadInput turns pending keys, mouse reports
 * and resize signals into InputEvents. SIGWINCH goes into a non-blocking pipe, so the event loop
 * can poll it beside standard input through InputFds. Stop undoes Start, and the atexit hook and
 * the terminate handler reach Stop through the one active instance; Size, Show and ReadInput do
 * nothing before Start.
 */
#include "display/CursesTerminal.h"

#ifndef NCURSES_WIDECHAR
// The wide-character curses API (cchar_t, wget_wch) is needed for Unicode cells; the macro must be
// defined before ncurses.h for it to take effect.
#define NCURSES_WIDECHAR 1
#endif
#include <fcntl.h>
#include <langinfo.h>
#include <ncurses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include "display/TerminalRescue.h"
#include "framework/WriteAll.h"

namespace {

// The colour pair for Label cells; pair 0 stays the terminal's default.
constexpr short kLabelPair = 1;
// How long curses waits after ESC for the rest of a key sequence, so that a lone Escape is
// reported quickly.
constexpr int kEscapeDelayMs = 25;
// Button-event mouse tracking: presses, releases and moves while a button is
// down, which a drag on a slider needs. Curses asks only for presses and
// releases.
constexpr std::string_view kMouseDragOn = "\033[?1002h";
constexpr std::string_view kMouseDragOff = "\033[?1002l";

// Set by Start and cleared by Stop; RestoreActive stops whichever terminal it points at.
CursesTerminal* active = nullptr;
std::terminate_handler previousTerminate = nullptr;
// The write end of the resize pipe is global so the signal handler can reach it; it is -1 while
// resizes are not watched.
int resizeWrite = -1;
struct sigaction previousResizeAction = {};

// Signal handler: it only writes one byte and keeps errno intact for the code it interrupted. When
// the non-blocking pipe is full, the byte is lost, but a byte already pending marks the resize
// anyway.
void OnResize(int) {
  if (resizeWrite < 0) return;
  int savedErrno = errno;
  char byte = 0;
  [[maybe_unused]] ssize_t written = write(resizeWrite, &byte, 1);
  errno = savedErrno;
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  // Anything but exactly UTF-8 makes utf8_ false, and Show then uses line-drawing glyphs and '?'
  // for everything above ASCII.
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// Without colours, Label cells use reverse video in place of the black-on-white pair.
attr_t AttributesOf(CellStyle style, bool colours) {
  switch (style) {
    case CellStyle::Bar:
    case CellStyle::MenuSelected:
    case CellStyle::Button:
      return A_REVERSE;
    case CellStyle::BarHighlight:
    case CellStyle::Knob:
      return A_BOLD;
    case CellStyle::Label:
      return colours ? A_NORMAL : A_REVERSE;
    default:
      return A_NORMAL;
  }
}

// Box drawing in a terminal that cannot show it as text.
const cchar_t* LineDrawing(char32_t ch) {
  // Null for any other character, which Show then treats as text.
  switch (ch) {
    case U'\u2500':
      return WACS_HLINE;
    case U'\u2502':
      return WACS_VLINE;
    case U'\u250C':
      return WACS_ULCORNER;
    case U'\u2510':
      return WACS_URCORNER;
    case U'\u2514':
      return WACS_LLCORNER;
    case U'\u2518':
      return WACS_LRCORNER;
    case U'\u251C':
      return WACS_LTEE;
    case U'\u2524':
      return WACS_RTEE;
    case U'\u2588':
      return WACS_BLOCK;
    default:
      return nullptr;
  }
}

// Curses key codes to Key; Find and Select also map to Home and End.
Key KeyOf(int code) {
  switch (code) {
    case KEY_ENTER:
      return Key::Enter;
    case KEY_UP:
      return Key::Up;
    case KEY_DOWN:
      return Key::Down;
    case KEY_LEFT:
      return Key::Left;
    case KEY_RIGHT:
      return Key::Right;
    case KEY_PPAGE:
      return Key::PageUp;
    case KEY_NPAGE:
      return Key::PageDown;
    case KEY_HOME:
    case KEY_FIND:
      return Key::Home;
    case KEY_END:
    case KEY_SELECT:
      return Key::End;
    default:
      return Key::Other;
  }
}

// Characters that come as plain input rather than key codes. Return may arrive as \r because nonl
// is set, and 27 is Escape.
Key KeyOfCharacter(wint_t ch) {
  switch (ch) {
    case L'\n':
    case L'\r':
      return Key::Enter;
    case 27:
      return Key::Escape;
    case L' ':
      return Key::Space;
    default:
      return Key::Other;
  }
}

// A terminal capability with its padding worked out, or nothing when the
// terminal has none.
std::string Capability(const char* name) {
  // Static because tputs takes a plain function pointer, so the capture-free lambda can only
  // append to storage of static duration; each call clears it and returns a copy.
  static std::string collected;
  collected.clear();
  const char* value = tigetstr(name);
  // tigetstr gives -1 for a name that is not a string capability and null for one the terminal
  // lacks.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  // tputs expands the padding and hands the result to the callback one character at a time; 1 is
  // the affected-line count.
  tputs(value, 1, [](int ch) {
    collected.push_back(static_cast<char>(ch));
    return ch;
  });
  return collected;
}

// What undoes everything the display turns on, as endwin would: mouse
// tracking off, plain text, the cursor shown, the keypad in its normal mode,
// the main screen back.
std::string ResetSequence() {
  std::string reset;
  // Also turns off the xterm mouse modes 1006 (SGR reports) and 1000 (click tracking) next to our
  // drag mode.
  if (has_mouse()) reset.append(kMouseDragOff).append("\033[?1006l\033[?1000l");
  // Built while terminfo is loaded, so TerminalRescue gets ready bytes to write.
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) reset += Capability(name);
  return reset;
}

bool StandardInputHungUp() {
  pollfd input = {STDIN_FILENO, POLLIN, 0};
  // A zero timeout makes this only a check; readable data alone does not count, only a hang-up or
  // an error.
  return poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

CursesTerminal::~CursesTerminal() { Stop(); }

bool CursesTerminal::Supported() {
  std::setlocale(LC_CTYPE, "");
  int error = 0;
  // Loads terminfo for standard output just to test cup, then frees it with del_curterm.
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return false;
  const char* moveCursor = tigetstr("cup");
  bool canMove = moveCursor != nullptr && moveCursor != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  return canMove;
}

void CursesTerminal::Start() {
  // A second Start does nothing.
  if (started_) return;
  std::setlocale(LC_CTYPE, "");
  utf8_ = LocaleIsUtf8();
  // The modes curses will change, for a crash to put back.
  termios modes = {};
  // Read before newterm changes the modes; without them no rescue is armed.
  const bool haveModes = tcgetattr(STDOUT_FILENO, &modes) == 0;
  // Before curses starts, so that it leaves the resize signal to us.
  WatchResizes();
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  // On failure the resize watch is undone before throwing, so the previous SIGWINCH action is
  // back.
  if (screen == nullptr) {
    StopWatchingResizes();
    throw std::runtime_error("The terminal cannot be used full-screen");
  }
  screen_ = screen;
  started_ = true;
  // Set only after the screen exists and started_ is true.
  active = this;
  InstallExitHooks();

  cbreak();  // keys at once; Ctrl-C still raises SIGINT
  noecho();
  // With nonl, Return arrives as a carriage return, which KeyOfCharacter also maps to Enter.
  nonl();
  keypad(stdscr, TRUE);
  // With non-blocking reads, wget_wch returns ERR when nothing is pending, and that ends the loop
  // in ReadKeys.
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  // Hides the cursor; Stop shows it again.
  curs_set(0);
  if (has_colors()) {
    start_color();
    // use_default_colors keeps the terminal's own colours for pair 0; only Label cells get pair 1.
    use_default_colors();
    init_pair(kLabelPair, COLOR_BLACK, COLOR_WHITE);
  }
  // Curses sends its own tracking mode at once; ours follows it, straight to
  // the terminal rather than into stdio's buffer, where it would wait for the
  // process to end.
  mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | REPORT_MOUSE_POSITION, nullptr);
  // With a zero interval, presses and releases are reported as they come instead of being merged
  // into clicks.
  mouseinterval(0);
  if (has_mouse()) WriteAll(STDOUT_FILENO, kMouseDragOn);
  // Armed last, once every mode it has to undo is on.
  if (haveModes) TerminalRescue::Arm(STDOUT_FILENO, modes, ResetSequence());
}

void CursesTerminal::Stop() {
  if (!started_) return;
  // Cleared first, so any nested Stop returns at once.
  started_ = false;
  if (active == this) active = nullptr;
  // Disarmed before the teardown, since this path restores the terminal itself.
  TerminalRescue::Disarm();
  // Sent straight to the descriptor, as in Start.
  if (has_mouse()) WriteAll(STDOUT_FILENO, kMouseDragOff);
  mousemask(0, nullptr);
  curs_set(1);
  endwin();
  // Frees the SCREEN that newterm made; screen_ is then reset.
  delscreen(static_cast<SCREEN*>(screen_));
  screen_ = nullptr;
  // Resize watching ends last, after curses has let go, and restores the previous SIGWINCH action.
  StopWatchingResizes();
}

// Static so that atexit and the terminate handler can call it; it does nothing when no terminal is
// started.
void CursesTerminal::RestoreActive() {
  if (active != nullptr) active->Stop();
}

void CursesTerminal::InstallExitHooks() {
  // Installed once per process, by whichever instance starts first; the hooks act on whatever
  // active is at exit.
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(&CursesTerminal::RestoreActive);
  // Restores the terminal and then gives the previous handler its turn; abort follows in case that
  // handler returns.
  previousTerminate = std::set_terminate([] {
    RestoreActive();
    if (previousTerminate != nullptr) previousTerminate();
    std::abort();
  });
}

TerminalSize CursesTerminal::Size() const {
  if (!started_) return {};
  // Width then height, as columns and rows of the whole window.
  return {getmaxx(stdscr), getmaxy(stdscr)};
}

void CursesTerminal::Show(const Canvas& canvas) {
  if (!started_) return;
  const bool colours = has_colors();
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      Cell cell = canvas.At(x, y);
      attr_t attributes = AttributesOf(cell.style, colours);
      // Pair 1 only for Label on colour terminals; every other cell uses the default pair.
      short pair = cell.style == CellStyle::Label && colours ? kLabelPair : 0;
      // Line-drawing substitutes are used only without UTF-8; with UTF-8 the box characters go out
      // as text.
      const cchar_t* drawn = utf8_ ? nullptr : LineDrawing(cell.ch);
      cchar_t shown;
      if (drawn != nullptr) {
        wchar_t text[CCHARW_MAX] = {};
        attr_t drawnAttributes = 0;
        short drawnPair = 0;
        // Copies out the alternate-charset glyph with its own attributes, then adds the cell's
        // style attributes to them.
        getcchar(drawn, text, &drawnAttributes, &drawnPair, nullptr);
        setcchar(&shown, text, drawnAttributes | attributes, pair, nullptr);
      } else {
        auto ch = static_cast<wchar_t>(cell.ch);
        // Whatever would not take exactly one cell here is shown as a mark.
        if (ch > 0x7F && (!utf8_ || wcwidth(ch) != 1)) ch = L'?';
        wchar_t text[2] = {ch, L'\0'};
        setcchar(&shown, text, attributes, pair, nullptr);
      }
      // The bottom-right cell reports an error as the cursor cannot move on; it is drawn.
      mvwadd_wch(stdscr, y, x, &shown);
    }
  }
  // Stages the window, then one doupdate sends what changed.
  wnoutrefresh(stdscr);
  doupdate();
}

std::vector<int> CursesTerminal::InputFds() const {
  std::vector<int> fds = {STDIN_FILENO};
  // Standard input is always listed; the resize pipe only when it could be created.
  if (resizeRead_ >= 0) fds.push_back(resizeRead_);
  return fds;
}

std::vector<InputEvent> CursesTerminal::ReadInput() {
  std::vector<InputEvent> events;
  if (!started_) return events;
  // The pipe is drained first and curses is resized to the kernel's size. If the ioctl fails or
  // reports a zero size, curses keeps its size, but a Resize event is still sent.
  if (DrainResizes()) {
    winsize size = {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      resizeterm(size.ws_row, size.ws_col);
    }
    events.push_back({InputEvent::Kind::Resize});
  }
  ReadKeys(events);
  // Checked after the keys are read, so input already buffered is still delivered.
  if (StandardInputHungUp()) events.push_back({InputEvent::Kind::Hangup});
  return events;
}

void CursesTerminal::ReadKeys(std::vector<InputEvent>& events) {
  wint_t ch = 0;
  int kind = 0;
  // Reads until no input remains. KEY_CODE_YES marks function keys, mouse reports and resize
  // codes; otherwise ch is a character.
  while ((kind = wget_wch(stdscr, &ch)) != ERR) {
    if (kind != KEY_CODE_YES) {
      events.push_back(InputEvent::Pressed(KeyOfCharacter(ch)));
    } else if (ch == KEY_MOUSE) {
      ReadMouse(events);
    } else if (ch == KEY_RESIZE) {
      // A resize code from curses itself is passed on as well.
      events.push_back({InputEvent::Kind::Resize});
    } else {
      events.push_back(InputEvent::Pressed(KeyOf(static_cast<int>(ch))));
    }
  }
}

void CursesTerminal::ReadMouse(std::vector<InputEvent>& events) {
  MEVENT mouse = {};
  if (getmouse(&mouse) != OK) return;
  // Press is tested before release and drag, so a report carrying several flags yields only one
  // event.
  if ((mouse.bstate & BUTTON1_PRESSED) != 0) {
    events.push_back(InputEvent::Mouse(InputEvent::Kind::Press, mouse.x, mouse.y));
  } else if ((mouse.bstate & BUTTON1_RELEASED) != 0) {
    events.push_back(InputEvent::Mouse(InputEvent::Kind::Release, mouse.x, mouse.y));
  } else if ((mouse.bstate & REPORT_MOUSE_POSITION) != 0) {
    events.push_back(InputEvent::Mouse(InputEvent::Kind::Drag, mouse.x, mouse.y));
  }
}

void CursesTerminal::WatchResizes() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // the screen then keeps its size
  resizeRead_ = fds[0];
  resizeWrite = fds[1];
  struct sigaction action = {};
  action.sa_handler = OnResize;
  sigemptyset(&action.sa_mask);
  // With SA_RESTART, system calls interrupted by the signal resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  // The old action is kept for StopWatchingResizes to put back.
  sigaction(SIGWINCH, &action, &previousResizeAction);
}

void CursesTerminal::StopWatchingResizes() {
  // resizeRead_ also tells whether watching ever started.
  if (resizeRead_ < 0) return;
  sigaction(SIGWINCH, &previousResizeAction, nullptr);
  // The handler is replaced before the pipe closes, so it no longer writes to this descriptor.
  close(resizeWrite);
  resizeWrite = -1;
  close(resizeRead_);
  resizeRead_ = -1;
}

bool CursesTerminal::DrainResizes() {
  if (resizeRead_ < 0) return false;
  bool resized = false;
  char byte = 0;
  while (read(resizeRead_, &byte, 1) == 1) resized = true;
  return resized;
}

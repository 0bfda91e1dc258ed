// The one interface between the editor and a MIDI facility: its outputs and its inputs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "midi/DriverLog.h"
#include "midi/Messages.h"

namespace qm {

class MidiBackend {
 public:
  virtual ~MidiBackend() = default;

  // Whether the backend has finished connecting to the MIDI services. Until then every call
  // below waits for the connection.
  virtual bool connected() const { return true; }

  // Calls `then` once, when the connection is done: at once on this thread when it already is,
  // otherwise on the thread that connected. A later call replaces a callback not yet called (an
  // empty one cancels it); once it returns, the replaced one is not called any more.
  virtual void whenConnected(std::function<void()> then)
  {
    if (then) {
      then();
    }
  }

  // The output ports of every API that works now, in a stable order; each call lists them anew
  // (an API that appeared since is picked up, one that has gone drops out). open() takes a
  // position in the last list. Never touches the open port, unless its API has gone with it.
  virtual std::vector<std::string> outputs() = 0;

  // Opens the listed port. Looks the port up again by name, so a port that has gone since the
  // list was made fails. Returns whether the port is open.
  virtual bool open(std::size_t index) = 0;

  // The APIs that can offer a virtual output port of the program's own, as of the last
  // outputs(), each by the mark its ports carry ("" or " (JACK)").
  virtual std::vector<std::string> virtualApis() { return {}; }

  // Closes any open port and opens the virtual output port of that API, for other programs to
  // connect to. Returns whether it is open.
  virtual bool openVirtual(std::size_t) { return false; }

  // Silences the open port (all notes off, sustain off); does nothing when none is open.
  virtual void reset() = 0;

  // Closes the open port (a virtual one goes away); does nothing when none is open.
  virtual void close() = 0;

  // Sends one complete System Exclusive message; does nothing when no port is open.
  virtual void send(Bytes message) = 0;

  // Whether a port is open. A port can close under the editor: a JACK server that stops takes
  // its ports with it.
  virtual bool isOpen() const = 0;
  // Whether the open port's server has run no cycle for a while (a JACK server held up by a
  // suspend, a swap storm or a heavy load): closing or opening a port would wait until it runs
  // again, and what is sent waits in order meanwhile.
  virtual bool stalled() const { return false; }

  // Whether the open port still reaches the port it was opened on (a virtual port: while it is
  // open). A JACK port that goes away takes its connection with it, and one that comes back
  // under its name starts unconnected, while the editor's own port stays open.
  virtual bool isLinked() const { return isOpen(); }

  // The input side, by the same rules as the outputs: the input ports of every API that work now
  // (not the program's own), and the APIs that offer a virtual input port of the program's own,
  // as of the last inputs().
  virtual std::vector<std::string> inputs() { return {}; }
  virtual std::vector<std::string> virtualInputApis() { return {}; }
  // Closes any open input and opens the listed one, or the virtual input of that API. Returns
  // whether it is open.
  virtual bool openInput(std::size_t) { return false; }
  virtual bool openVirtualInput(std::size_t) { return false; }
  // Closes the open input; once it returns, the receiver is not called any more.
  virtual void closeInput() {}
  // Whether an input is open and hears its port: a JACK server that stops takes it with it, and
  // a JACK port that goes away takes the connection (a virtual input is open while it is there).
  virtual bool isInputOpen() const { return false; }
  // Called on the driver's thread with every message the open input receives, System Exclusive
  // messages included; set while no input is open.
  using Receiver = std::function<void(Bytes)>;
  virtual void setReceiver(Receiver) {}

  // What the drivers said, for the MIDI monitor; null for a backend that has no drivers.
  virtual DriverLog* driverLog() { return nullptr; }
};

}  // namespace qm

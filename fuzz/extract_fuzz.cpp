// Fuzzes the extractor over arbitrary source bytes, read and written through
// the real text files, in memory. The output must be exactly what a plain
// model of the rules gives, written here apart from the product: DOS or Unix
// text told from the first 65,536 bytes, lines read byte by byte, keywords
// tested on the line trimmed of its spaces and put in upper case; every
// output line is at most 255 bytes, and is an input line or a separator line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/extractor.h"
#include "document/textsink.h"
#include "lib/runerror.h"
#include "text/textin.h"
#include "text/textout.h"

namespace {

void Check(bool Ok) {
  if (!Ok) std::abort();
}

std::vector<std::string> DosLines(const std::string& Bytes) {
  std::vector<std::string> Lines;
  std::size_t I = 0, N = Bytes.size();
  while (I < N && Bytes[I] != 0x1A) {
    std::string L;
    while (I < N && Bytes[I] != '\r' && Bytes[I] != 0x1A) {
      if (L.size() < 255) L.push_back(Bytes[I]);
      ++I;
    }
    if (I < N && Bytes[I] == '\r') {
      ++I;
      if (I < N && Bytes[I] == '\n') ++I;
    }
    Lines.push_back(L);
  }
  return Lines;
}

// Unix text: a line ends at LF, and a CR right before the LF is no part of it.
std::vector<std::string> UnixLines(const std::string& Bytes) {
  std::vector<std::string> Lines;
  std::size_t End = Bytes.find('\x1A');
  std::string In = Bytes.substr(0, End);
  std::size_t I = 0;
  while (I < In.size()) {
    std::size_t Lf = In.find('\n', I);
    std::string L = In.substr(I, Lf == std::string::npos ? std::string::npos : Lf - I);
    if (Lf != std::string::npos && !L.empty() && L.back() == '\r') L.pop_back();
    Lines.push_back(L.substr(0, 255));
    if (Lf == std::string::npos) break;
    I = Lf + 1;
  }
  return Lines;
}

// Unix text when, in the first 65,536 bytes before any Ctrl-Z, the LFs that
// follow no CR outnumber the CRs.
bool IsUnixText(const std::string& Bytes) {
  std::string Head = Bytes.substr(0, 65536);
  Head = Head.substr(0, Head.find('\x1A'));
  long Crs = 0, Lone = 0;
  for (std::size_t I = 0; I < Head.size(); ++I) {
    if (Head[I] == '\r') ++Crs;
    if (Head[I] == '\n' && (I == 0 || Head[I - 1] != '\r')) ++Lone;
  }
  return Lone > Crs;
}

// The line without its spaces at both ends, a..z in upper case: what the
// keyword tests compare.
std::string Normal(const std::string& L) {
  std::size_t A = L.find_first_not_of(' ');
  if (A == std::string::npos) return "";
  std::string T = L.substr(A, L.find_last_not_of(' ') - A + 1);
  for (char& C : T)
    if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
  return T;
}

std::string Model(const std::vector<std::string>& Lines, bool IncPreFace, bool GetComments,
                  int& Count) {
  const std::string Rule(78, '\xC4');  // said here apart from the extractor, as a model
  std::string Out;
  auto Put = [&](const std::string& L) { Out += L + "\r\n"; };
  std::size_t I = 0;
  bool FoundInterface = false;
  for (; I < Lines.size(); ++I) {
    std::string T2 = Normal(Lines[I]);
    if (T2 == "IMPLEMENTATION") {
      ++I;
      break;
    }
    if (T2 == "INTERFACE")
      FoundInterface = true;
    else if (IncPreFace || FoundInterface)
      Put(Lines[I]);
  }
  Count = 0;
  if (!GetComments) return Out;
  for (std::size_t J = I; J < Lines.size(); ++J)
    if (Normal(Lines[J]) == "[FUNCTION]") ++Count;
  auto Closes = [&](std::size_t J) { return Normal(Lines[J]).substr(0, 3) == "-*)"; };
  while (I < Lines.size()) {
    std::string T2 = Normal(Lines[I++]);
    // A line that also closes its comment, a separator, opens nothing.
    if (T2.substr(0, 3) != "(*-" || T2.find("*)", 3) != std::string::npos) continue;
    Put("");
    Put(Rule);
    Put("");
    // Closed by the next -*) line when there is one; else ended at the first
    // line that ends its comment, that line the block's last, the lines after
    // it outside a block again; else run to the end.
    std::size_t Close = I;
    while (Close < Lines.size() && !Closes(Close)) ++Close;
    if (Close < Lines.size()) {
      for (; I < Close; ++I) Put(Lines[I]);
      I = Close + 1;
      continue;
    }
    for (; I < Lines.size(); ++I) {
      Put(Lines[I]);
      if (Lines[I].find("*)") != std::string::npos) {
        ++I;
        break;
      }
    }
  }
  return Out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0) return 0;
  bool IncPreFace = Data[0] & 1, GetComments = Data[0] & 2;
  std::string Bytes;
  if (Data[0] & 4) {
    // A first line that ends just before the reader's buffer does, so that
    // the rest of the input meets the buffer boundary at some byte; in CR LF
    // or, with one LF among no CR, in Unix text.
    Bytes.assign(TextIn::kBufferSize - 2 - (Data[0] >> 4), 'p');
    Bytes += Data[0] & 8 ? "\r\n" : "\n";
  }
  Bytes.append(reinterpret_cast<const char*>(Data + 1), Size - 1);

  TextIn FI(kSourceUnit);
  TextOut FO(kDocUnit, 4096);
  std::string Doc;
  FI.AssignMemory(Bytes);
  FO.AssignMemory(&Doc);
  TextSink Sink(FO, DocForm::kDosText);
  int Count = ExtractUnit(FI, Sink, IncPreFace, GetComments).ThisFuncs;
  FI.Close();
  FO.Close();

  std::vector<std::string> Lines = IsUnixText(Bytes) ? UnixLines(Bytes) : DosLines(Bytes);
  int WantCount = 0;
  Check(Doc == Model(Lines, IncPreFace, GetComments, WantCount));
  Check(Count == WantCount);
  for (std::size_t P = 0; P < Doc.size();) {
    std::size_t E = Doc.find("\r\n", P);
    Check(E != std::string::npos && E - P <= 255);
    P = E + 2;
  }
  return 0;
}

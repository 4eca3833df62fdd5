/*
 * Stamps each event with the clocks and passes it as one JSON object to the registered sinks. The
 * trace file and TraceCapture are ordinary sinks: they register through AddSink and leave with the
 * id it returned.
 */
#include "engine/core/Trace.h"

#include <cstdio>
#include <memory>

#include "engine/core/Time.h"

namespace eng {

namespace {
int gNextSink = 1;
std::FILE* gFile = nullptr;
int gFileSink = 0;
}  // namespace

std::vector<Trace::Entry>& Trace::Sinks() {
    static std::vector<Entry> sinks;
    return sinks;
}

void Trace::Emit(const char* kind, Json fields) {
    if (Sinks().empty()) return;
    Json line = Json::object();
    line["t"] = Time::unscaledTimeD();
    line["gt"] = Time::timeD();
    line["f"] = Time::frameCount();
    line["kind"] = kind;
    // Fields are copied after the stamps, so one named "t" or "kind" replaces the stamp; anything
    // but an object is ignored.
    if (fields.is_object())
        for (auto& [k, v] : fields.items()) line[k] = v;
    // Walks a copy, so a sink may add or remove sinks during its call; changes take effect from
    // the next line.
    auto sinks = Sinks();
    for (auto& e : sinks) e.sink(line);
}

int Trace::AddSink(Sink sink) {
    int id = gNextSink++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Trace::RemoveSink(int id) {
    auto& s = Sinks();
    for (auto it = s.begin(); it != s.end(); ++it)
        if (it->id == id) {
            s.erase(it);
            return;
        }
}

bool Trace::OpenFile(const std::string& path) {
    CloseFile();
    gFile = std::fopen(path.c_str(), "w");
    if (!gFile) return false;
    gFileSink = AddSink([](const Json& j) {
        // Invalid UTF-8 is replaced instead of throwing, and the -1 indent keeps the entry on one
        // line.
        std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
        std::fputs(s.c_str(), gFile);
        std::fputc('\n', gFile);
        // Flushed per line, so the lines written so far are not left in the buffer if the process
        // crashes.
        std::fflush(gFile);
    });
    return true;
}

void Trace::CloseFile() {
    // The sink writes to gFile, so it goes before the file is closed. Ids start at 1, which leaves
    // 0 to mean none.
    if (gFileSink) RemoveSink(gFileSink);
    gFileSink = 0;
    if (gFile) std::fclose(gFile);
    gFile = nullptr;
}

TraceCapture::TraceCapture() {
    // The sink holds `this`, so the destructor must remove it before the object goes away.
    id_ = Trace::AddSink([this](const Trace::Json& j) { lines_.push_back(j); });
}
TraceCapture::~TraceCapture() {
    Trace::RemoveSink(id_);
}

std::vector<Trace::Json> TraceCapture::OfKind(const std::string& kind) const {
    std::vector<Trace::Json> out;
    for (auto& l : lines_)
        if (l.value("kind", "") == kind) out.push_back(l);
    return out;
}

std::vector<Trace::Json> TraceCapture::Events(const std::string& name) const {
    std::vector<Trace::Json> out;
    for (auto& l : lines_)
        if (l.value("kind", "") == "event" && l.value("name", "") == name) out.push_back(l);
    return out;
}

}  // namespace eng

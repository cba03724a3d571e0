// Writes seed recordings for the recording reader's fuzzer: each form of GPX and CSV it takes,
// with times, elevations, extensions, prefixes, references, a park and a gap, and a few it
// refuses.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A drive of `count` fixes a second apart heading north-east, with a jitter of a few
// microdegrees and, from fix 40 to 60, standing; as GPX track points or CSV rows.
std::string fixes(int count, bool csv, char separator, bool times) {
    std::string text;
    int lat = 46500000, lon = -114500000;
    for (int i = 0; i < count; ++i) {
        if (i < 40 || i > 60) {
            lat += 220 + (i * 37) % 60;
            lon += 300 - (i * 53) % 80;
        }
        const int second = i < 80 ? i : i + 300;  // a gap of five minutes at fix 80
        char time[32];
        std::snprintf(time, sizeof time, "2015-07-02T14:%02d:%02d.5Z", second / 60 % 60,
                      second % 60);
        char line[200];
        if (csv)
            std::snprintf(line, sizeof line, "%s%s%d.%06d%c-%d.%06d\n", times ? time : "",
                          times ? std::string(1, separator).c_str() : "", lat / 1000000,
                          lat % 1000000, separator, -lon / 1000000, -lon % 1000000);
        else
            std::snprintf(line, sizeof line,
                          "<trkpt lat=\"%d.%06d\" lon=\"-%d.%06d\"><ele>%d.5</ele>%s%s%s</trkpt>\n",
                          lat / 1000000, lat % 1000000, -lon / 1000000, -lon % 1000000, 1500 + i,
                          times ? "<time>" : "", times ? time : "", times ? "</time>" : "");
        text += line;
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_recording_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string gpx11 =
        "<gpx version=\"1.1\" creator=\"Phone\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    const std::vector<std::pair<std::string, std::string>> seeds = {
        {"track.gpx", xml + gpx11 + "<trk><name>Lolo Pass</name><trkseg>\n" +
                          fixes(120, false, 0, true) + "</trkseg></trk>\n</gpx>\n"},
        {"route-1.0.gpx",
         xml + "<gpx version=\"1.0\" creator=\"x\" xmlns=\"http://www.topografix.com/GPX/1/0\">"
               "<rte><name>Ride</name><rtept lat=\"40\" lon=\"-105\"/>"
               "<rtept lat=\"40.5\" lon=\"-105.5\"><ele>1600</ele></rtept></rte></gpx>"},
        {"prefixed.gpx",
         "\xEF\xBB\xBF<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\">\r\n"
         "<g:wpt lat=\"9\" lon=\"9\"/><g:trk><g:name><![CDATA[A <b>]]> &amp; &#x4C;</g:name>"
         "<g:trkseg><!-- c --><g:trkpt lat='1' lon='2'><g:extensions><x:s xmlns:x=\"u\">1"
         "</x:s></g:extensions></g:trkpt></g:trkseg><g:trkseg><g:trkpt lat=\"3\" lon=\"4\"/>"
         "</g:trkseg></g:trk></g:gpx>\r\n"},
        {"waypoints.gpx", xml + gpx11 + "<wpt lat=\"1\" lon=\"2\"/></gpx>\n"},
        {"doctype.gpx", xml + "<!DOCTYPE gpx [<!ENTITY a \"b\">]>" + gpx11 + "</gpx>"},
        {"saved.gpx", xml + "<gpx version=\"1.1\" creator=\"Wayledger\" "
                            "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><name>MT / I-90  "
                            "#3</name><trkseg>\n<trkpt lat=\"46\" lon=\"-112\"/>\n</trkseg></trk>\n"
                            "</gpx>\n"},
        {"plain.csv", "latitude,longitude\n" + fixes(100, true, ',', false).substr(0)},
        {"timed.csv", "time;lat;lng\r\n" + fixes(100, true, ';', true)},
        {"fuel-tax.csv",
         "\"Date\",\"Time\",\"Latitude\",\"Longitude\"\n2015-07-02,14:03:27,46.5,-114.5\n"
         "2015-07-02,14:03:29,46.51,-114.51\n"},
    };
    for (const auto& [name, text] : seeds) {
        std::ofstream out(folder + "/" + name, std::ios::binary);
        out << text;
        if (!out) {
            std::fprintf(stderr, "make_recording_seeds: cannot write %s\n", name.c_str());
            return 1;
        }
    }
    return 0;
}

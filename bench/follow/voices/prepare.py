#!/usr/bin/env python3
"""Makes the real-voice readings of the follow benchmark from their sources (see SOURCES.md).

Each reading is NAME.flac (16 kHz mono), NAME.txt (the script, one line a paragraph) and
NAME.lines (when each line is read: start and end in seconds, one line a paragraph).

  prepare.py ljspeech SOURCE_FOLDER     the LJ Speech clips LJ001-0001..0032 with metadata.csv
  prepare.py sonnets SOURCE_FOLDER      sonnet1..3.wav, sonnet1..3.txt and sonnet1..3.words
  prepare.py vctk-p239 SOURCE_FOLDER    the VCTK corpus folder (txt/p239, wav48/p239); so too
                                        vctk-p226 and vctk-p227
  prepare.py librispeech-1089 SOURCE_FOLDER   the LibriSpeech folder holding test-clean/1089
  prepare.py lines NAME WORDS           NAME.lines anew from word times of NAME.flac itself

Clips read one after another are joined with a short silence, so each line's start is known
exactly. A reading of several lines in one clip (the sonnets) gets its line times from the word
times of a decoding with the text's own model ("start end word" lines), each line starting where
its first recognised word does. The word times must be times in the recording: those of
follow_word_times (the benchmark's build), whose decoding keeps the silence:

  sox NAME.flac -t raw -r 16000 -e signed -b 16 -c 1 - | follow_word_times NAME.txt > WORDS

A decoding that drops silence (the recogniser's voice-activity detection, as the follower uses
it) counts only the frames it kept, and its times run early by every pause before them.
"""
import difflib, os, re, subprocess, sys, tempfile, wave, struct

RATE = 16000
HERE = os.path.dirname(os.path.abspath(__file__))


def to_raw(path):
    out = subprocess.run(['sox', path, '-t', 'raw', '-r', str(RATE), '-e', 'signed', '-b', '16', '-c', '1', '-'],
                         check=True, capture_output=True).stdout
    return list(struct.unpack('<%dh' % (len(out) // 2), out))


def onset(samples, threshold=400):
    for i in range(0, len(samples) - 160, 160):
        if max(abs(x) for x in samples[i:i + 160]) > threshold:
            return i
    return 0


def write(name, samples, lines, times):
    with tempfile.NamedTemporaryFile(suffix='.wav') as tmp:
        w = wave.open(tmp.name, 'wb')
        w.setnchannels(1), w.setsampwidth(2), w.setframerate(RATE)
        w.writeframes(struct.pack('<%dh' % len(samples), *samples))
        w.close()
        subprocess.run(['sox', tmp.name, '-C', '8', os.path.join(HERE, name + '.flac')], check=True)
    with open(os.path.join(HERE, name + '.txt'), 'w') as f:
        f.write('\n'.join(lines) + '\n')
    with open(os.path.join(HERE, name + '.lines'), 'w') as f:
        f.writelines('%.2f %.2f\n' % t for t in times)


def voiced(samples, block=160):
    """Where the voice starts and ends in a clip. Its loud part is where a 10 ms block reaches a
    quarter of the clip's loudest (a studio clip's breath and room noise stay under that, where a
    fixed threshold would take them for the voice); from there it reaches out over the blocks
    still three times the room's level, so that a soft first or last sound ("Six", "sake") is
    the voice's too."""
    rms = [(sum(x * x for x in samples[i:i + block]) / block) ** 0.5 for i in range(0, len(samples) - block, block)]
    room = sorted(rms)[len(rms) // 10]
    loud = [k for k, r in enumerate(rms) if r >= 0.25 * max(rms)]
    first, last = loud[0], loud[-1]
    while first > 0 and rms[first - 1] >= 3 * room:
        first -= 1
    while last + 1 < len(rms) and rms[last + 1] >= 3 * room:
        last += 1
    return first * block, (last + 1) * block


def trimmed(samples, margin=0.15):
    """The clip from a little before its voice to a little after (studio clips carry up to a
    second of silence at either end, which joined would read as a reader stopping), and where
    the voice starts in what is kept."""
    start, end = voiced(samples)
    keep = int(margin * RATE)
    return samples[max(0, start - keep):end + keep], min(start, keep)


def joined(clips, gap=0.35):
    """clips: (samples, text), or (samples, text, where the voice starts in samples), read in
    order; returns samples, texts, (start, end) of each."""
    audio = [0] * int(0.5 * RATE)
    times = []
    for clip in clips:
        samples = clip[0]
        begin = len(audio)
        audio += samples
        times.append(((begin + (clip[2] if len(clip) > 2 else onset(samples))) / RATE, len(audio) / RATE))
        audio += [0] * int(gap * RATE)
    audio += [0] * RATE
    return audio, [clip[1] for clip in clips], times


def ljspeech(folder):
    texts = {}
    for row in open(os.path.join(folder, 'metadata.csv'), encoding='utf-8'):
        parts = row.rstrip('\n').split('|')
        texts[parts[0]] = parts[1]
    ids = ['LJ001-%04d' % i for i in range(1, 33)]
    audio, lines, times = joined([(to_raw(os.path.join(folder, i + '.wav')), texts[i]) for i in ids])
    write('ljspeech', audio, lines, times)


def words(text):
    return re.findall(r"[a-z']+", text.lower().replace('\u2019', "'"))


def line_starts(name, lines, heard):
    """heard: (start, end, word) of each recognised word; returns where each line's first recognised word starts."""
    script = [(k, w) for k, l in enumerate(lines) for w in words(l)]
    match = difflib.SequenceMatcher(None, [w for _, w in script], [h[2] for h in heard], autojunk=False)
    first = {}
    for block in match.get_matching_blocks():
        for j in range(block.size):
            first.setdefault(script[block.a + j][0], float(heard[block.b + j][0]))
    if len(first) != len(lines):
        sys.exit('%s: no word of lines %s recognised' % (name, sorted(set(range(len(lines))) - set(first))))
    return first


def lines(name, words_path):
    """Line times of a reading kept here, from word times of its own recording."""
    text = [l.rstrip('\n') for l in open(os.path.join(HERE, name + '.txt'), encoding='utf-8') if l.strip()]
    heard = [l.split() for l in open(words_path)]
    first = line_starts(name, text, heard)
    old = [l.split() for l in open(os.path.join(HERE, name + '.lines'))]
    starts = [first[k] for k in range(len(text))]
    # A line ends where the next begins; the last where it ended before.
    ends = starts[1:] + [float(old[-1][1])]
    with open(os.path.join(HERE, name + '.lines'), 'w') as f:
        f.writelines('%.2f %.2f\n' % t for t in zip(starts, ends))


def sonnets(folder):
    audio, lines, times = [0] * int(0.5 * RATE), [], []
    for n in (1, 2, 3):
        verse = [l.strip() for l in open(os.path.join(folder, 'sonnet%d.txt' % n), encoding='utf-8') if l.strip()]
        heard = [l.split() for l in open(os.path.join(folder, 'sonnet%d.words' % n))]
        samples = to_raw(os.path.join(folder, 'sonnet%d.wav' % n))
        first = line_starts('sonnet %d' % n, verse, heard)
        # The title before the first line is left out: the script starts with the verse.
        cut = max(0.0, first[0] - 0.2)
        offset = len(audio) / RATE - cut
        samples = samples[int(cut * RATE):]
        starts = [first[k] + offset for k in range(len(verse))]
        ends = starts[1:] + [offset + len(samples) / RATE]
        audio += samples + [0] * int(0.8 * RATE)
        lines += verse
        times += list(zip(starts, ends))
    write('sonnets', audio, lines, times)


def vctk(folder, speaker, last):
    """A VCTK speaker's clips 001 to last in the corpus's order: the accent archive's paragraph
    and the rainbow passage (001-024, the same text for every speaker), then the speaker's own
    newspaper sentences."""
    clips = []
    for i in range(1, last + 1):
        name = '%s_%03d' % (speaker, i)
        text = open(os.path.join(folder, 'txt', speaker, name + '.txt'), encoding='utf-8').read().strip()
        samples, voice = trimmed(to_raw(os.path.join(folder, 'wav48', speaker, name + '.wav')))
        clips.append((samples, text, voice))
    write('vctk-' + speaker, *joined(clips))


def sentence_case(text):
    """LibriSpeech writes its transcripts in capitals without punctuation; a script reads better
    in sentence case (the words are unchanged)."""
    words = [w.capitalize() if w == 'i' or w.startswith("i'") else w for w in text.lower().split()]
    line = ' '.join(words)
    return line[:1].upper() + line[1:]


def librispeech_1089(folder):
    """Every utterance of reader 1089 kept in the source, chapter by chapter in the corpus's order."""
    clips = []
    root = os.path.join(folder, 'test-clean', '1089')
    for chapter in sorted(os.listdir(root)):
        rows = open(os.path.join(root, chapter, '1089-%s.trans.txt' % chapter), encoding='utf-8').read().split('\n')
        for row in sorted(r for r in rows if r.strip()):
            utterance, text = row.split(' ', 1)
            clips.append((to_raw(os.path.join(root, chapter, utterance + '.flac')), sentence_case(text)))
    write('librispeech-1089', *joined(clips))


if __name__ == '__main__':
    readings = {'ljspeech': ljspeech, 'sonnets': sonnets, 'librispeech-1089': librispeech_1089,
                # As many clips as the sources hold for p226 and p227, a hundred of p239's.
                'vctk-p239': lambda folder: vctk(folder, 'p239', 100),
                'vctk-p226': lambda folder: vctk(folder, 'p226', 4),
                'vctk-p227': lambda folder: vctk(folder, 'p227', 4),
                'lines': lines}
    readings[sys.argv[1]](*sys.argv[2:])

// Where the fields of the core's draw records sit: each record is RECORD_WORDS little-endian
// 32-bit words in wasm memory, read in place (the C API's TOBIRA_DRAW_* and its record table).

export const RECORD_WORDS = 21;

// Word offsets of the fields within a record.
export const KIND = 0; // uint32: one of the kinds below
export const PICTURE = 1; // int32 asset id, 0 for none
export const OBJECT = 2; // uint32 object slot, with GENERATION a key for a label's layout
export const GENERATION = 3;
export const LEFT = 4, BOTTOM = 5, RIGHT = 6, TOP = 7; // float32 rect, centre origin, y up
export const CLIP_LEFT = 8, CLIP_BOTTOM = 9, CLIP_RIGHT = 10, CLIP_TOP = 11;
export const RED = 12, GREEN = 13, BLUE = 14, ALPHA = 15; // float32, 0..1
export const TEXT = 16; // uint32 pointer to the label's UTF-8
export const TEXT_LENGTH = 17; // uint32 bytes
export const TEXT_SIZE = 18; // float32, the label's size at scale 1
export const SCALE = 19; // float32, the object's scale
export const LAYER = 20; // uint32

// Kinds of record.
export const KIND_CLEAR = 0, KIND_FILL = 1, KIND_PICTURE = 2, KIND_LABEL = 3, KIND_DIM = 4, KIND_PLATE = 5;

// The byte offsets the core reports for its records (tobira_draw_record_layout), in its order:
// the record's size, then each field.
const EXPECTED_LAYOUT = [RECORD_WORDS, KIND, PICTURE, OBJECT, GENERATION, LEFT, CLIP_LEFT, RED, TEXT, TEXT_LENGTH, TEXT_SIZE, SCALE, LAYER].map((w) => w * 4);

// Null when the core lays its records out as they are read here, else a line saying how not.
export function layoutMismatch(core) {
  const reported = core.drawRecordLayout(EXPECTED_LAYOUT.length);
  if (EXPECTED_LAYOUT.every((bytes, i) => reported[i] === bytes)) return null;
  return `the core's draw records are laid out as [${Array.from(reported).join(", ")}], the page reads [${EXPECTED_LAYOUT.join(", ")}]`;
}

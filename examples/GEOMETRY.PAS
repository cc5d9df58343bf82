UNIT Geometry;
{ Plane geometry on integer coordinates. }
{$R+,S+}
INTERFACE

TYPE
  TPoint = RECORD
    X, Y: Integer;
  END;

FUNCTION Distance2(A, B: TPoint): LongInt;
PROCEDURE Shift(VAR P: TPoint; DX, DY: Integer);

IMPLEMENTATION

(*-
[FUNCTION]
  Distance2(A, B): the square of the distance between A and B.
  Exact for every pair of points; no square root is taken.
-*)
FUNCTION Distance2(A, B: TPoint): LongInt;
BEGIN
  Distance2 := Sqr(LongInt(A.X - B.X)) + Sqr(LongInt(A.Y - B.Y));
END;

(*- Shift
[FUNCTION]
  Shift(P, DX, DY): moves P by DX to the right and DY up.
-*)
PROCEDURE Shift(VAR P: TPoint; DX, DY: Integer);
BEGIN
  Inc(P.X, DX);
  Inc(P.Y, DY);
END;

END.
